/*
 * read_register_layouts takes text with '#' comment lines, blank lines, and "layout NAME FILE"
 * headers, each followed by register lines of a two-hex-digit default value and eight bit names;
 * CR LF line ends are accepted. The parameterized cases feed one faulty text each and check that
 * the first error contains the expected words.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/register_layouts.h"

namespace vnt {
namespace {

TEST(RegisterLayouts, ReadsLayoutsWithTheirRegistersInOrder)
{
    // Mixes LF and CR LF lines, a comment and a blank line between layouts.
    const auto set = read_register_layouts(
        "# comment\n"
        "layout ONE one.cfg\n"
        "  00 SRWD QE BP3 BP2 BP1 BP0 WEL WIP\n"
        "\n"
        "layout THREE three.cfg\r\n"
        "  00 SRP0 SEC TB BP2 BP1 BP0 WEL BUSY\r\n"
        "  02 SUS CMP LB3 LB2 LB1 (R) QE SRL\r\n"
        "  60 HOLD/RST DRV1 DRV0 (R) (R) WPS (R) (R)\r\n");
    ASSERT_TRUE(set.errors.empty()) << set.errors.front();
    ASSERT_EQ(set.layouts.size(), 2u);
    const auto* three = set.find("THREE");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->file, "three.cfg");
    ASSERT_EQ(three->registers.size(), 3u);
    // registers[1] is the "02" line; bits keep their written order, so bits[6] is the seventh
    // name, QE.
    EXPECT_EQ(three->registers[1].default_value, 0x02);
    EXPECT_EQ(three->registers[1].bits[6], "QE");
    // Bit names may contain a slash.
    EXPECT_EQ(three->registers[2].bits[0], "HOLD/RST");
    // An undefined layout name gives a null pointer.
    EXPECT_EQ(set.find("TWO"), nullptr);
}

// A layout text and a text its first error must contain.
struct bad_layout {
    const char* text;
    const char* reason;
};

class RegisterLayoutsRefuse : public testing::TestWithParam<bad_layout> {};

TEST_P(RegisterLayoutsRefuse, WithAMessage)
{
    const auto set = read_register_layouts(GetParam().text);
    ASSERT_FALSE(set.errors.empty());
    EXPECT_NE(set.errors[0].find(GetParam().reason), std::string::npos) << set.errors[0];
}

// Cases: seven names, a one-digit or non-hex default, a comma in a bit name, a 24-character name,
// a fourth register, a register line before any layout, a layout without registers, a header
// without a file, a repeated name, two layouts sharing a file, and a long or ".." file name.
INSTANTIATE_TEST_SUITE_P(
    LayoutTexts, RegisterLayoutsRefuse,
    testing::Values(bad_layout{"layout A a.cfg\n 00 B7 B6 B5 B4 B3 B2 B1\n", "eight bit names"},
                    bad_layout{"layout A a.cfg\n 0 B7 B6 B5 B4 B3 B2 B1 B0\n", "two hex digits"},
                    bad_layout{"layout A a.cfg\n 0G B7 B6 B5 B4 B3 B2 B1 B0\n", "two hex digits"},
                    bad_layout{"layout A a.cfg\n 00 B7 B6,X B5 B4 B3 B2 B1 B0\n", "bit name 'B6,X'"},
                    bad_layout{"layout A a.cfg\n 00 ABCDEFGHIJKLMNOPQRSTUVWX B6 B5 B4 B3 B2 B1 B0\n", "bit name"},
                    bad_layout{"layout A a.cfg\n 00 7 6 5 4 3 2 1 0\n 00 7 6 5 4 3 2 1 0\n 00 7 6 5 4 3 2 1 0\n"
                               " 00 7 6 5 4 3 2 1 0\n",
                               "more than 3 registers"},
                    bad_layout{"00 B7 B6 B5 B4 B3 B2 B1 B0\n", "outside a layout"},
                    bad_layout{"layout A a.cfg\n", "describes no register"},
                    bad_layout{"layout A\n", "layout NAME FILE"},
                    bad_layout{"layout A a.cfg\n 00 7 6 5 4 3 2 1 0\nlayout A b.cfg\n", "defined twice"},
                    bad_layout{"layout A a.cfg\n 00 7 6 5 4 3 2 1 0\nlayout B a.cfg\n", "another layout"},
                    bad_layout{"layout A A_VERY_LONG_NAME1.cfg\n", "file name"},
                    bad_layout{"layout A ../a.cfg\n", "file name"}));

}  // namespace
}  // namespace vnt
