/*
 * Writes numbers as upper-case hex text and reads such text back, and computes a two-digit
 * checksum. Only '0'-'9' and 'A'-'F' are digits; any other character counts as 0.
 */
#include "core/hex_text.h"

#include <algorithm>
#include <array>

namespace vnt {
namespace {

constexpr std::string_view digits = "0123456789ABCDEF";

}  // namespace

std::uint8_t hex_digit_value(char c)
{
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint8_t>(c - 'A' + 10);
    }
    return 0;
}

// Writes the low digit last and stops after eight digits. So decToHex1b(0x1A, 4) is "001A", and a
// width above 8 keeps '0' at the left.
std::string decToHex1b(std::uint32_t n, std::size_t len)
{
    std::string text(len, '0');
    for (std::size_t i = 0; i < len && i < 8; ++i) {
        text[len - 1 - i] = digits[(n >> (4 * i)) & 0xF];
    }
    return text;
}

// Two groups of four digits split by a space: 0x12345678 gives "1234 5678".
std::string decToHex(std::uint32_t n) { return decToHex1b(n >> 16, 4) + ' ' + decToHex1b(n, 4); }

std::string decTo4Hex(std::uint32_t n) { return decToHex1b(n, 4); }

std::string decTo2Hex(std::uint32_t n) { return decToHex1b(n, 2); }

std::uint8_t hexToChar(std::string_view text) { return text.size() == 1 ? hex_digit_value(text[0]) : 0; }

// The first character is the high digit, and a missing second one counts as 0, so "A" gives 0xA0.
std::uint8_t hexToUchar(std::string_view text)
{
    const auto nibble = [&](std::size_t i) { return i < text.size() ? hex_digit_value(text[i]) : 0; };
    return static_cast<std::uint8_t>((nibble(0) << 4) | nibble(1));
}

// Nine characters are read as two groups around a separator at index 4, which is skipped. Shorter
// text is right-aligned, so "1F" gives 0x1F. Anything else longer uses its first eight characters.
std::uint32_t hexToInt(std::string_view text)
{
    std::array<char, 8> padded;
    padded.fill('0');
    if (text.size() == 9) {
        const std::string_view high = text.substr(0, 4);
        const std::string_view low = text.substr(5, 4);
        std::copy(high.begin(), high.end(), padded.begin());
        std::copy(low.begin(), low.end(), padded.begin() + 4);
    } else if (text.size() < 8) {
        std::copy(text.begin(), text.end(), padded.end() - static_cast<std::ptrdiff_t>(text.size()));
    } else {
        std::copy_n(text.begin(), 8, padded.begin());
    }
    std::uint32_t value = 0;
    for (const char c : padded) {
        value = (value << 4) | hex_digit_value(c);
    }
    return value;
}

std::uint32_t charhexToint(std::string_view cstr)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        if (i == cstr.size() || cstr[i] == '\0') {
            return value;
        }
        value = (value << 4) + hex_digit_value(cstr[i]);
    }
    return 0;
}

// Adds pairs of digits as bytes modulo 256 and returns the two's complement of the sum. "0102"
// adds to 3, giving "FD". A lone last digit is not counted.
std::string chsum(std::string_view cstr)
{
    cstr = cstr.substr(0, cstr.find('\0'));
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i + 1 < cstr.size(); i += 2) {
        const auto high = charhexToint(cstr.substr(i, 1));
        const auto low = charhexToint(cstr.substr(i + 1, 1));
        sum = static_cast<std::uint8_t>(sum + high * 16 + low);
    }
    return decTo2Hex(static_cast<std::uint8_t>(~sum + 1));
}

}  // namespace vnt
