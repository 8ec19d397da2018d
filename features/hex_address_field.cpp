/*
 * Keeps the text of an overwrite-mode hexadecimal address box and the index of its selected digit.
 * click and type move that index, and selected_column maps it to a text column, skipping the blank
 * after the fourth digit.
 */
#include "features/hex_address_field.h"

#include <algorithm>

#include "core/hex_text.h"

namespace vnt {

namespace {

constexpr std::size_t digit_count = 8;
constexpr std::size_t group = 4;  // digits before the blank

// Digits 0-3 sit at offsets 0-3 and digits 4-7 at offsets 5-8, with offset 4 being the blank.
std::size_t digit_offset(std::size_t digit) { return digit < group ? digit : digit + 1; }

char upper_hex(char key)
{
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'F'))
        return key;
    if (key >= 'a' && key <= 'f')
        return static_cast<char>(key - 'a' + 'A');
    return 0;
}

}  // namespace

hex_address_field::hex_address_field(std::size_t leading_blanks, after_last policy, std::uint32_t value)
    : leading_(leading_blanks), policy_(policy)
{
    set_value(value);
}

std::uint32_t hex_address_field::value() const { return hexToInt(std::string_view(text_).substr(leading_)); }

void hex_address_field::set_value(std::uint32_t value) { text_ = std::string(leading_, ' ') + decToHex(value); }

std::size_t hex_address_field::selected_column() const { return leading_ + digit_offset(digit_); }

void hex_address_field::click(std::size_t column)
{
    if (column < leading_) {
        digit_ = 0;
        return;
    }
    // Example: with two leading blanks, column 8 is offset 6 and selects digit 5; offsets 9 and
    // beyond select digit 7.
    const std::size_t offset = column - leading_;
    // Offsets 0-3 are the first group; offset 4, the blank, goes to the digit after it.
    digit_ = offset <= group ? offset : std::min(offset - 1, digit_count - 1);
}

bool hex_address_field::type(char key)
{
    const char digit = upper_hex(key);
    if (digit == 0)
        return false;
    text_[selected_column()] = digit;
    // At the last digit, wrap selects digit 0 again and stay keeps digit 7 selected.
    if (digit_ + 1 < digit_count)
        ++digit_;
    else if (policy_ == after_last::wrap)
        digit_ = 0;
    return true;
}

}  // namespace vnt
