#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vnt::combination {

inline constexpr std::size_t hex_record_bytes = 16;
inline constexpr std::string_view hex_end_record = ":00000001FF\r\n";

// Appends the data records for image[first, last): 16 bytes each from first
// (a multiple of 16), each addressed by the low 16 bits of its image offset,
// upper-case digits, lines ending in CR LF. No extended-address records.
void append_hex_records(std::span<const std::uint8_t> image, std::size_t first, std::size_t last, std::string& out);

}  // namespace vnt::combination
