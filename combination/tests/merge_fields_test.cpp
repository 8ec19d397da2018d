/*
 * Table-driven checks of the merge form's text parsers for start addresses and the fill byte, and
 * of the address-range check; each failing case prints its quoted input.
 */
#include "combination/merge/merge_fields.h"

#include <gtest/gtest.h>

namespace vnt::combination {
namespace {

// Start addresses are bare hex of one to eight digits with surrounding whitespace trimmed. Both
// the digit count and bit 31 limit them, so "000000001" is refused although its value is 1.
TEST(MergeStartField, AcceptsUpToEightHexDigitsBelowBit31)
{
    const std::pair<std::string_view, std::optional<std::uint32_t>> cases[] = {
        {"0", 0},
        {" 1a2F\t", 0x1A2F},
        {"00001000", 0x1000},
        {"7FFFFFFF", 0x7FFF'FFFF},
        {"80000000", std::nullopt},
        {"000000001", std::nullopt},
        {"xyz", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"0x10", std::nullopt},
        {"-1", std::nullopt},
        {"1 0", std::nullopt},
    };
    for (const auto& [field, expected] : cases) {
        EXPECT_EQ(parse_start_address(field), expected) << '"' << field << '"';
    }
}

// A blank fill field becomes 0xFF. Leading zeros are accepted, so " 00FF " is 0xFF, but any value
// above 0xFF is refused, including one too long for 64 bits.
TEST(MergeFillField, EmptyMeansFFAndValuesStopAtFF)
{
    const std::pair<std::string_view, std::optional<std::uint8_t>> cases[] = {
        {"", 0xFF},
        {"  ", 0xFF},
        {"0", 0x00},
        {"1a", 0x1A},
        {" 00FF ", 0xFF},
        {"1FF", std::nullopt},
        {"100", std::nullopt},
        {"G", std::nullopt},
        {"FFFFFFFFFFFFFFFFFF", std::nullopt},
    };
    for (const auto& [field, expected] : cases) {
        EXPECT_EQ(parse_fill_byte(field), expected) << '"' << field << '"';
    }
}

// 0x7FFFFFFF plus 0x80000001 is exactly 0x1'0000'0000, so a range ending at the top of 32 bits
// passes and one byte more fails.
TEST(MergeAddressRange, AnImageMayEndExactlyAtTheTopOf32Bits)
{
    EXPECT_TRUE(fits_address_range(0x7FFF'FFFF, 0x8000'0001));
    EXPECT_FALSE(fits_address_range(0x7FFF'FFFF, 0x8000'0002));
    EXPECT_TRUE(fits_address_range(0, 0));
}

}  // namespace
}  // namespace vnt::combination
