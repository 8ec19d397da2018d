/*
 * Parses the start-address and fill fields as hexadecimal after trimming blanks. Both go through
 * parse_hex_up_to, which rejects an empty text, any non-digit and any value above the given limit.
 */
#include "combination/merge/merge_fields.h"

#include "combination/merge/text_scan.h"

namespace vnt::combination {
namespace {

// Reads all of text as a hex number, giving up once it passes limit.
std::optional<std::uint32_t> parse_hex_up_to(std::string_view text, std::uint32_t limit)
{
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = hex_digit_value(c);
        // Checking value against (limit - digit) / 16 before multiplying keeps value * 16 + digit
        // within limit without wrapping. With limit 0xFF, value 0xF and digit 0xF pass (0xF0 / 16
        // = 0xF), but value 0x10 fails for any digit.
        if (digit < 0 || value > (limit - static_cast<std::uint32_t>(digit)) / 16) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

}  // namespace

std::optional<std::uint32_t> parse_start_address(std::string_view field)
{
    constexpr std::size_t max_digits = 8;
    const std::string_view text = trim_blanks(field);
    // Leading zeros count toward the eight digits, so "000000001" is refused. The limit 0x7FFFFFFF
    // refuses "80000000".
    if (text.size() > max_digits) {
        return std::nullopt;
    }
    return parse_hex_up_to(text, 0x7FFF'FFFF);
}

std::optional<std::uint8_t> parse_fill_byte(std::string_view field)
{
    const std::string_view text = trim_blanks(field);
    if (text.empty()) {
        return std::uint8_t{0xFF};
    }
    const auto value = parse_hex_up_to(text, 0xFF);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(*value);
}

}  // namespace vnt::combination
