/*
 * Checks how a device name becomes section keys and how a configuration text is searched and
 * parsed for that device. CfgDevNameLen and CfgDevNameLen2 give the two key lengths of a name.
 * find_device_section returns the offset of the first line inside the braces of the matching
 * "[key]" section, or 0 when nothing matches. CfgOutData reads two lines per register from that
 * offset into config_bit_texts and returns 1 on success or 0 on refusal. Find_Config_Byte_Long
 * counts the registers of the device's section on its own.
 */
#include "features/config_section.h"

#include <gtest/gtest.h>

#include "config_text_fixture.h"

namespace vnt {
namespace {

using test::bytes;
using test::crlf;
using test::section;

// Expected results for one name: key1 from CfgDevNameLen and key2 from CfgDevNameLen2.
struct key_case {
    const char* name;
    std::uint32_t key1;
    std::uint32_t key2;
};

TEST(ConfigKey, LengthsFollowTheNameRules)
{
    // A hyphen also ends both keys, so "AB-CD" gives 2 and 2. In "GD25Q64 [SOP8]" the single blank
    // is followed by a bracket, so both keys stop at the blank and are 7 long. A name that starts
    // with a bracket, such as "[X]", gives 0 for both.
    const key_case cases[] = {
        {"W25Q64JV", 8, 8},       {"AB CD", 2, 5},      // one blank: first word, or the whole name
        {"AB  CD", 2, 2},                               // two blanks end both keys
        {"AB-CD", 2, 2},          {"ABC[SOP8]", 2, 2},  // one before the bracket
        {"GD25Q64 [SOP8]", 7, 7}, {"[X]", 0, 0},
    };
    for (const auto& c : cases) {
        // The fixture copies the name into the fixed-width name field, so the length functions
        // read it as a device record stores it.
        const device_def dev = test::device(c.name, 1);
        EXPECT_EQ(CfgDevNameLen(dev.name()), c.key1) << c.name;
        EXPECT_EQ(CfgDevNameLen2(dev.name()), c.key2) << c.name;
    }
    // These are 32 bytes with no terminating zero inside the span, and the length comes back as 0
    // rather than 32.
    const std::string unterminated(32, 'A');
    EXPECT_EQ(CfgDevNameLen(bytes(unterminated)), 0u);
}

TEST(ConfigSection, WholeNameSectionWinsOverFirstWord)
{
    const std::string first_word = section("AB", {test::status1_labels, "BUSY"});
    const std::string whole = section("AB CD", {test::status1_labels, "WEL"});
    const device_def dev = test::device("AB CD", 1);

    const std::string both = first_word + whole;
    // With both sections present, the whole-name key wins even though the first-word section comes
    // first. The expected offset is the second "{" plus 2, which skips its CRLF and lands on the
    // first register line.
    EXPECT_EQ(find_device_section(bytes(both), dev.name()), both.find('{', first_word.size()) + 2);
    // With only the "AB" section present, the first-word key is used as the fallback.
    EXPECT_EQ(find_device_section(bytes(first_word), dev.name()), first_word.find('{') + 2);
}

TEST(ConfigSection, KeyMustMatchExactly)
{
    const device_def dev = test::device("W25Q64", 1);
    // A change of case, an extra trailing digit and a missing digit each fail to match, and no
    // match is reported as offset 0.
    for (const char* key : {"w25q64", "W25Q640", "W25Q6"})
        EXPECT_EQ(find_device_section(bytes(section(key, {})), dev.name()), 0u) << key;
}

TEST(ConfigParse, ReadsLabelsAndFunctionsOfEachRegister)
{
    const std::string text =
        section("X", {test::status1_labels, test::status1_functions, test::status2_labels, test::status2_functions});
    const device_def dev = test::device("X", 2);
    config_bit_texts out;
    // Two registers give four lines. Register n fills indices 8n to 8n+7 of both arrays, so index
    // 14 is the seventh label of the second register.
    ASSERT_EQ(CfgOutData(bytes(text), find_device_section(bytes(text), dev.name()), 2, out), 1);
    EXPECT_EQ(out.bit_name[0], "SRP");
    EXPECT_EQ(out.bit_name[7], "BSY");
    // The label keeps its padding blank as stored, while function names are taken as written.
    EXPECT_EQ(out.bit_name[14], "QE ");
    EXPECT_EQ(out.bit_fun_name[0], "SRP0");
    EXPECT_EQ(out.bit_fun_name[7], "BUSY");
    EXPECT_EQ(out.bit_fun_name[12], "QE");
    EXPECT_EQ(out.bit_fun_name[15], "SRP1");
}

TEST(ConfigParse, ShortLineAcceptedLongOrCutSectionRefused)
{
    const device_def dev = test::device("X", 1);
    config_bit_texts out;

    const std::string five = section("X", {test::status1_labels, "A,B,C,D,E"});
    // A function line with only five items is accepted, and the missing entries come back as empty
    // strings.
    ASSERT_EQ(CfgOutData(bytes(five), find_device_section(bytes(five), dev.name()), 1, out), 1);
    EXPECT_EQ(out.bit_fun_name[4], "E");
    EXPECT_EQ(out.bit_fun_name[5], "");

    const std::string nine = section("X", {test::status1_labels, "A,B,C,D,E,F,G,H,I"});
    // Nine items, one more than a register's eight, make the whole parse return 0.
    EXPECT_EQ(CfgOutData(bytes(nine), find_device_section(bytes(nine), dev.name()), 1, out), 0);

    const std::string full = section("X", {test::status1_labels, test::status1_functions});
    // The text is cut before the last item of the function line, so the section ends early and
    // parsing is refused.
    const std::string cut = full.substr(0, full.find("BUSY"));
    EXPECT_EQ(CfgOutData(bytes(cut), find_device_section(bytes(cut), dev.name()), 1, out), 0);

    const std::string no_brace = "[X]" + crlf + test::status1_labels + crlf;
    // Without a "{" line, the returned offset lies past the end of the text. CfgOutData refuses
    // that offset, and the register count is 0.
    const std::size_t pos = find_device_section(bytes(no_brace), dev.name());
    EXPECT_GT(pos, no_brace.size());
    EXPECT_EQ(CfgOutData(bytes(no_brace), pos, 1, out), 0);
    EXPECT_EQ(Find_Config_Byte_Long(bytes(no_brace), dev.name()), 0u);
}

TEST(ConfigParse, TextOfTwentyFourCharactersEndsThere)
{
    const std::string long_text(24, 'L');
    // A 24-character item is kept whole, and the comma after it still separates, so the next item
    // is "B".
    const std::string text = section("X", {test::status1_labels, long_text + ",B,C,D,E,F,G,H"});
    const device_def dev = test::device("X", 1);
    config_bit_texts out;
    ASSERT_EQ(CfgOutData(bytes(text), find_device_section(bytes(text), dev.name()), 1, out), 1);
    EXPECT_EQ(out.bit_fun_name[0], long_text);
    EXPECT_EQ(out.bit_fun_name[1], "B");
}

TEST(ConfigCount, CountsRegistersUpToTheClosingBrace)
{
    const device_def dev = test::device("X", 1);
    const std::string two =
        section("X", {test::status1_labels, test::status1_functions, test::status2_labels, test::status2_functions});
    // Four lines between the braces count as two registers. A text whose only section belongs to
    // another key counts 0.
    EXPECT_EQ(Find_Config_Byte_Long(bytes(two), dev.name()), 2u);
    EXPECT_EQ(Find_Config_Byte_Long(bytes(section("Y", {})), dev.name()), 0u);

    // The closing brace is moved 700 blanks further on. The count then comes back as 0, so the
    // search for "}" does not reach that far.
    std::string unclosed = two.substr(0, two.rfind('}'));
    unclosed += std::string(700, ' ') + "}";
    EXPECT_EQ(Find_Config_Byte_Long(bytes(unclosed), dev.name()), 0u);
}

}  // namespace
}  // namespace vnt
