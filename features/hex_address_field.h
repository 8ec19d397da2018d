// An address box in overwrite mode: optional leading blanks, then eight
// upper-case hexadecimal digits with a blank after the fourth. One digit is
// selected at a time; typing a hexadecimal digit replaces it and selects the
// next one, any other key leaves the text as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vnt {

class hex_address_field {
public:
    // What typing over the last digit does: select the first digit again,
    // or keep the last one selected.
    enum class after_last { wrap, stay };

    hex_address_field(std::size_t leading_blanks, after_last policy, std::uint32_t value = 0);

    const std::string& text() const { return text_; }
    std::uint32_t value() const;
    void set_value(std::uint32_t value);

    // Column (in text()) of the selected digit.
    std::size_t selected_column() const;
    // A click at `column`: before the digits selects the first, on the middle
    // blank the digit after it, past the end the last.
    void click(std::size_t column);
    // Replaces the selected digit when `key` is a hexadecimal digit (either
    // case, stored upper case); false and no change for any other key.
    bool type(char key);

private:
    std::size_t leading_;
    after_last policy_;
    std::size_t digit_ = 0;  // 0..7
    std::string text_;
};

}  // namespace vnt
