#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vnt::combination {

inline constexpr std::size_t hex_record_bytes = 16;
inline constexpr std::size_t hex_segment_bytes = 0x10000;
inline constexpr std::string_view hex_end_record = ":00000001FF\r\n";

// Appends the records for image[first, last): 16-byte data records from
// first (a multiple of 16), each addressed by the low 16 bits of its image
// offset, and an extended linear address record before the first data
// record of every 64 KiB segment above the first. Upper-case digits, lines
// ending in CR LF.
void append_hex_records(std::span<const std::uint8_t> image, std::size_t first, std::size_t last, std::string& out);

}  // namespace vnt::combination
