// Finding a byte sequence in the image buffer, for the buffer editor's find.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vnt {

enum class search_direction { forward, backward };

// The bytes of a hexadecimal search text such as "5A A5" or "5aa5": pairs
// of digits, blanks between pairs allowed. Nothing for an empty text, an
// odd number of digits or any other character.
std::optional<std::vector<std::uint8_t>> parse_search_bytes(std::string_view text);

// The first occurrence of `needle` lying wholly inside [begin, end) of
// `image` that starts at `from` or after it (forward), or the last one that
// starts before it (backward). The search does not wrap around.
std::optional<std::uint32_t> find_bytes(std::span<const std::uint8_t> image, std::uint32_t begin, std::uint32_t end,
                                        std::uint32_t from, std::span<const std::uint8_t> needle,
                                        search_direction direction);

}  // namespace vnt
