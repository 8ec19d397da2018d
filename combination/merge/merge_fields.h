#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vnt::combination {

// A start address field: trimmed, 1 to 8 hex digits, bit 31 clear.
std::optional<std::uint32_t> parse_start_address(std::string_view field);

// The fill field: trimmed, empty means 0xFF, else a hex number up to FF.
std::optional<std::uint8_t> parse_fill_byte(std::string_view field);

// True when an image of length bytes placed at start ends within the 32-bit address range.
constexpr bool fits_address_range(std::uint32_t start, std::uint64_t length)
{
    return start + length <= (std::uint64_t{1} << 32);
}

}  // namespace vnt::combination
