/*
 * Turns operator-typed or record-stored decimal text into numbers, and seconds into text.
 * sysDecToInt accepts only canonical text. deccharToint keeps any digits it finds.
 */
#include "core/decimal_text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace vnt {

std::uint32_t sysDecToInt(std::string_view text)
{
    constexpr std::string_view largest = "2147483647";
    const bool digits_only =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // "0123", "+5", "" and "2147483648" all give 0. At ten digits, plain string comparison orders
    // like numbers.
    if (!digits_only || (text.size() > 1 && text[0] == '0') || text.size() > largest.size() ||
        (text.size() == largest.size() && text > largest)) {
        return 0;
    }
    std::uint32_t value = 0;
    for (const char c : text) {
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

std::uint32_t deccharToint(std::string_view cstr, std::size_t len)
{
    std::uint32_t value = 0;
    // Every non-digit is skipped, not only "."; "1a2" gives 12.
    for (const char c : cstr.substr(0, len)) {
        if (c == '\0') {
            break;
        }
        if (c >= '0' && c <= '9') {
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
        }
    }
    return value;
}

std::string seconds_text(double seconds)
{
    std::array<char, 64> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), seconds);
    return ec == std::errc{} ? std::string(buf.data(), end) : std::string("0");
}

}  // namespace vnt
