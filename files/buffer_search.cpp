/*
 * Turns a typed hexadecimal text into bytes and finds those bytes in a bounded range of the image,
 * in either direction. The two functions share no state: the bytes from parse_search_bytes are
 * passed to find_bytes as the needle, together with the address to search from.
 */
#include "files/buffer_search.h"

#include <algorithm>
#include <functional>

namespace vnt {
namespace {

std::optional<std::uint8_t> digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> parse_search_bytes(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    std::optional<std::uint8_t> high;  // the first digit of a pair
    for (const char c : text) {
        // A blank is allowed only between pairs: "5A A5" parses, "5 A" gives nothing.
        if (c == ' ') {
            if (high)
                return std::nullopt;
            continue;
        }
        const auto value = digit_value(c);
        if (!value)
            return std::nullopt;
        if (!high) {
            high = value;
            continue;
        }
        // The first digit is the high nibble: "5a" gives 0x5A.
        bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *value));
        high.reset();
    }
    if (bytes.empty() || high)
        return std::nullopt;
    return bytes;
}

std::optional<std::uint32_t> find_bytes(std::span<const std::uint8_t> image, std::uint32_t begin, std::uint32_t end,
                                        std::uint32_t from, std::span<const std::uint8_t> needle,
                                        search_direction direction)
{
    // The range is clamped to the image, and a range shorter than the needle cannot hold a match.
    end = static_cast<std::uint32_t>(std::min<std::size_t>(end, image.size()));
    if (needle.empty() || begin >= end || end - begin < needle.size())
        return std::nullopt;
    const auto at = [&](std::uint32_t address) { return image.begin() + address; };
    if (direction == search_direction::forward) {
        if (from >= end)
            return std::nullopt;
        // A start before the range begins the search at begin.
        const std::uint32_t first = std::max(begin, from);
        const auto found =
            std::search(at(first), at(end), std::boyer_moore_horspool_searcher(needle.begin(), needle.end()));
        if (found == at(end))
            return std::nullopt;
        return static_cast<std::uint32_t>(found - image.begin());
    }
    // Backward: the last match that starts before `from`, so its search
    // range ends where such a match would end at the latest.
    if (from <= begin)
        return std::nullopt;
    // 64-bit, since from - 1 plus the needle length could pass the 32-bit top. With a 2-byte
    // needle and from 0x10 the range ends at 0x11, so the last match may start at 0x0F; find_end
    // returns the last of them.
    const std::uint64_t last_end = std::min<std::uint64_t>(end, std::uint64_t{from} - 1 + needle.size());
    const auto range_end = at(static_cast<std::uint32_t>(last_end));
    const auto found = std::find_end(at(begin), range_end, needle.begin(), needle.end());
    if (found == range_end)
        return std::nullopt;
    return static_cast<std::uint32_t>(found - image.begin());
}

}  // namespace vnt
