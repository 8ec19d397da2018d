/*
 * Exercises hex_address_field: an eight-digit address shown as two groups of four with a blank
 * between, after the number of leading blank columns given first to the constructor. Clicks pick a
 * digit column, typed hex keys replace digits and move on, and value() reads the digits back as a
 * 32-bit number.
 */
#include "features/hex_address_field.h"

#include <gtest/gtest.h>

namespace vnt {
namespace {

TEST(HexAddressField, ClicksSelectDigits)
{
    hex_address_field field(2, hex_address_field::after_last::stay);
    EXPECT_EQ(field.text(), "  0000 0000");
    // With two leading blanks, the digits sit in columns 2 to 5 and 7 to 10. A click on a blank
    // moves to the next digit, and a click past the end settles on column 10.
    const std::pair<std::size_t, std::size_t> clicks[] = {
        {0, 2}, {2, 2}, {5, 5}, {6, 7}, {7, 7}, {10, 10}, {40, 10},
    };
    for (const auto& [column, selected] : clicks) {
        field.click(column);
        EXPECT_EQ(field.selected_column(), selected) << column;
    }
}

TEST(HexAddressField, TypingReplacesDigitsAndMovesOn)
{
    hex_address_field field(0, hex_address_field::after_last::stay);
    for (const char key : std::string("12ab"))
        ASSERT_TRUE(field.type(key));
    EXPECT_EQ(field.text(), "12AB 0000");
    EXPECT_EQ(field.selected_column(), 5u);  // skipped the blank
    EXPECT_FALSE(field.type('g'));
    EXPECT_EQ(field.text(), "12AB 0000");
    EXPECT_EQ(field.value(), 0x12AB0000u);

    field.click(8);
    ASSERT_TRUE(field.type('F'));
    EXPECT_EQ(field.selected_column(), 8u);  // stays on the last digit

    // The third argument is the starting value. With wrap, typing on the last digit returns the
    // selection to column 0.
    hex_address_field wrapping(0, hex_address_field::after_last::wrap, 0xFFFFFFFF);
    wrapping.click(8);
    ASSERT_TRUE(wrapping.type('0'));
    EXPECT_EQ(wrapping.selected_column(), 0u);
    EXPECT_EQ(wrapping.value(), 0xFFFFFFF0u);
}

}  // namespace
}  // namespace vnt
