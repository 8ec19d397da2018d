/*
 * Checks section_key_length with single-blank and double-blank handling, and section_key, against
 * a table of device names. In every listed case the key is the name's first
 * section_key_length(name, true) characters.
 */
#include <gtest/gtest.h>

#include "tools/config_key.h"

namespace vnt {
namespace {

// One device name with the expected length for each blank mode and the expected key.
struct key_case {
    const char* name;
    std::size_t single_blank_length;
    std::size_t double_blank_length;
    const char* key;
};

class SectionKey : public testing::TestWithParam<key_case> {};

TEST_P(SectionKey, IsThePrefixTheProgramLooksForFirst)
{
    const auto& c = GetParam();
    EXPECT_EQ(section_key_length(c.name, false), c.single_blank_length);
    EXPECT_EQ(section_key_length(c.name, true), c.double_blank_length);
    EXPECT_EQ(section_key(c.name), c.key);
}

// In "ABC DEF" a single blank ends the key at 3 while double-blank mode keeps it for 7, and two
// blanks in a row stop both at 3; the 31-character name gives 0 and an empty key.
INSTANTIATE_TEST_SUITE_P(DeviceNameKeys, SectionKey,
                         testing::Values(key_case{"W25Q64JV [SOP8]", 8, 8, "W25Q64JV"},
                                         key_case{"W25Q128JV-IM [SOP8]", 9, 9, "W25Q128JV"},
                                         key_case{"ABC DEF", 3, 7, "ABC DEF"}, key_case{"ABC  DEF", 3, 3, "ABC"},
                                         key_case{"AB-CD", 2, 2, "AB"}, key_case{"ABC[SOP8]", 2, 2, "AB"},
                                         key_case{"MX25L6405", 9, 9, "MX25L6405"},
                                         key_case{"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 0, 0, ""}));

}  // namespace
}  // namespace vnt
