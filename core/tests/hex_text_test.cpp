/*
 * Tests of the hex text helpers. These cover the eight-digit "XXXX XXXX" form and fixed-width
 * forms, the parsers that accept only upper-case digits and skip the fifth character, and the
 * record checksum written as two hex digits.
 */
#include "core/hex_text.h"

#include <gtest/gtest.h>

namespace vnt {
namespace {

TEST(HexText, FormatsUpperCaseDigitsWithTheBlankAfterTheFourth)
{
    // decToHex1b pads with leading zeros or keeps only the low digits to reach the given width,
    // and width 0 gives an empty string.
    EXPECT_EQ(decToHex(0), "0000 0000");
    EXPECT_EQ(decToHex(4779), "0000 12AB");
    EXPECT_EQ(decToHex(static_cast<std::uint32_t>(-1)), "FFFF FFFF");
    EXPECT_EQ(decTo4Hex(0x89ABCDEF), "CDEF");
    EXPECT_EQ(decTo2Hex(static_cast<std::uint32_t>(std::int8_t{-1})), "FF");
    EXPECT_EQ(decTo2Hex(0x1234), "34");
    EXPECT_EQ(decToHex1b(0xBEEF, 4), "BEEF");
    EXPECT_EQ(decToHex1b(0xBEEF, 2), "EF");
    EXPECT_EQ(decToHex1b(0xDEADBEEF, 10), "00DEADBEEF");
    EXPECT_EQ(decToHex1b(7, 0), "");
}

TEST(HexText, ReadsOnlyUpperCaseDigits)
{
    struct parse_case {
        std::string_view text;
        std::uint32_t value;
    };
    // Parsing mirrors decToHex: the fifth character is skipped as the blank, so "123456789" loses
    // its 5. Characters after the ninth are ignored, and characters that are not upper-case digits
    // count as 0.
    const parse_case cases[] = {
        {"1F", 31},
        {"0000 001F", 31},  // the decToHex form
        {"1f", 16},         // lower-case f counts as 0
        {"FFFF FFFF", 0xFFFFFFFF},
        {"123456789", 0x12346789},   // nine characters: the fifth is dropped
        {"1234567890", 0x12345678},  // past the eighth ignored
        {"", 0},
        {"12 4", 0x1204},  // a blank counts as 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hexToInt(c.text), c.value) << c.text;
    }
    // hexToChar accepts one character only. hexToUchar reads two, so a lone "A" becomes the high
    // digit of 0xA0.
    EXPECT_EQ(hexToChar("A"), 10);
    EXPECT_EQ(hexToChar("a"), 0);
    EXPECT_EQ(hexToChar("AB"), 0);
    EXPECT_EQ(hexToUchar("A5"), 0xA5);
    EXPECT_EQ(hexToUchar("A"), 0xA0);
}

TEST(HexText, CharHexReadsAtMostSevenDigits)
{
    // Eight digits are already too many and give 0. Reading stops at a NUL, so only "12" counts in
    // the third case.
    EXPECT_EQ(charhexToint("1234567"), 0x1234567u);
    EXPECT_EQ(charhexToint("12345678"), 0u);
    EXPECT_EQ(charhexToint(std::string_view("12\0"
                                            "FF",
                                            5)),
              0x12u);
    EXPECT_EQ(charhexToint("1g2"), 0x102u);  // a non-digit adds nothing but still shifts
}

TEST(HexText, RecordChecksumIsTheTwosComplementOfTheByteSum)
{
    // 02+00+00+04+00+00 sums to 0x06, and its two's complement in one byte is 0xFA. A sum of 0x01
    // gives 0xFF.
    EXPECT_EQ(chsum("020000040000"), "FA");
    EXPECT_EQ(chsum("00000001"), "FF");
    EXPECT_EQ(chsum("10FFF000F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF"), "89");
    EXPECT_EQ(chsum(""), "00");
    EXPECT_EQ(chsum("0200000400003"), "FA");  // an odd last digit is no byte
}

}  // namespace
}  // namespace vnt
