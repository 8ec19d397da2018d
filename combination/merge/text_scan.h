/*
 * Compile-time helpers for reading typed text: a 256-entry table of hexadecimal digit values built
 * by a constexpr lambda, a blank test, and trimming that returns a narrowed view.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vnt::combination {

// Value of every byte as a hexadecimal digit (either case), -1 for any other byte.
inline constexpr std::array<std::int8_t, 256> hex_digit_values = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 10; ++i) {
        values['0' + i] = static_cast<std::int8_t>(i);
    }
    for (int i = 0; i < 6; ++i) {
        values['A' + i] = static_cast<std::int8_t>(10 + i);
        values['a' + i] = static_cast<std::int8_t>(10 + i);
    }
    return values;
}();

// The cast to unsigned char sends bytes of 0x80 and above to indices 128–255 instead of negative
// ones. Those entries are -1.
constexpr int hex_digit_value(char c) { return hex_digit_values[static_cast<unsigned char>(c)]; }

// These are the six characters isspace accepts in the C locale, tested here without any locale.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The result views the caller's buffer, which must outlive it. Text that is all blanks becomes
// empty.
constexpr std::string_view trim_blanks(std::string_view text)
{
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace vnt::combination
