// Additive checksums of image data, as the operator sees them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vnt {

// The sum of all bytes, each 0-255, in a 32-bit accumulator (wrapping).
std::uint32_t byte_sum(std::span<const std::uint8_t> bytes);

// The sum of all bytes taken as signed values (-128..127), wrapping; the
// programmer checks its firmware and work-area blocks this way.
std::uint32_t signed_byte_sum(std::span<const std::uint8_t> bytes);

// A checksum as shown: decToHex form followed by "H", e.g. "0012 ABCDH".
std::string checksum_text(std::uint32_t sum);

}  // namespace vnt
