// Checksums, uniform-block detection, reply recognition, version replies.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "link/packet.h"
#include "link/version_reply.h"

namespace vnt::test {
namespace {

// The checksum is the unsigned byte sum of the 32768-byte block, so all 0xFF gives 32768 × 255 =
// 0x7F8000. `uniform_block_value` works from the sum alone: 0 means all zero and 0x7F8000 means
// all 0xFF. Any other sum, such as 1 here, means the block is not uniform.
TEST(block_checksum, unsigned_sum_and_uniform_detection)
{
    outBuff32k.fill(0xFF);
    EXPECT_EQ(Get_outBuff32k_checkSum(), 0x7F8000u);
    EXPECT_EQ(uniform_block_value(Get_outBuff32k_checkSum()), std::optional<std::uint8_t>(0xFF));
    outBuff32k.fill(0x00);
    EXPECT_EQ(uniform_block_value(Get_outBuff32k_checkSum()), std::optional<std::uint8_t>(0x00));
    outBuff32k[12345] = 0x01;
    EXPECT_EQ(Get_outBuff32k_checkSum(), 1u);
    EXPECT_EQ(uniform_block_value(Get_outBuff32k_checkSum()), std::nullopt);
    outBuff32k.fill(0xFF);
    // One 0xFE among 0xFF bytes gives 0x7F7FFF, so the block is not taken as uniform.
    outBuff32k[0] = 0xFE;
    EXPECT_EQ(uniform_block_value(Get_outBuff32k_checkSum()), std::nullopt);
}

TEST(block_fill, fills_exactly_one_block)
{
    inBuff32k.fill(0x11);
    // `inBuff32k` extends past index 32767, and the fill stops there: byte 32768 keeps its 0x11.
    inBuff32k_Fill(0xA5);
    EXPECT_EQ(inBuff32k[0], 0xA5);
    EXPECT_EQ(inBuff32k[32767], 0xA5);
    EXPECT_EQ(inBuff32k[32768], 0x11);
}

TEST(reply, pass_needs_all_six_bytes)
{
    // A reply passes only if its first six bytes are "Pass " followed by a zero. Extra bytes, such
    // as the 9 here, are ignored, and a five-byte span is too short.
    const std::uint8_t pass[] = {'P', 'a', 's', 's', ' ', 0, 9};
    const std::uint8_t pass_nonzero[] = {'P', 'a', 's', 's', ' ', '!'};
    const std::uint8_t pass_lower[] = {'p', 'a', 's', 's', ' ', 0};
    EXPECT_TRUE(is_pass_reply(pass));
    EXPECT_FALSE(is_pass_reply(pass_nonzero));
    EXPECT_FALSE(is_pass_reply(pass_lower));
    EXPECT_FALSE(is_pass_reply(std::span(pass, 5)));
}

TEST(header, begins_from_zero_bytes)
{
    // A stale byte is planted in the parameter area to show that `begin` zeroes all 64 bytes
    // before writing the tag.
    musb.bytes()[40] = 0x77;
    musb.begin(usbRxCmd);
    EXPECT_EQ(musb.bytes()[0], 'R');
    EXPECT_EQ(musb.bytes()[5], 0);
    EXPECT_EQ(musb.bytes()[40], 0);
}

// Builds a 64-byte version reply. The text starts at 0, two little-endian words sit at 16 and 20,
// the application name fills 22 bytes from 32, and the software text starts at 54.
std::vector<std::uint8_t> version_bytes()
{
    std::vector<std::uint8_t> r(64, 0);
    const std::string text = "VNTH 1.23 ";
    std::copy(text.begin(), text.end(), r.begin());
    store_le32(&r[16], 0x00100000);
    store_le32(&r[20], 0xFFF00000);
    const std::string name = "SPI25.app             ";  // 22 bytes with fill
    std::copy(name.begin(), name.end(), r.begin() + 32);
    const std::string soft = "V1 SW     ";
    std::copy(soft.begin(), soft.end(), r.begin() + 54);
    return r;
}

TEST(version_reply, fields_and_fill)
{
    const version_reply v = read_version_reply(version_bytes());
    EXPECT_EQ(v.edition, 'H');
    EXPECT_EQ(v.version, "1.23");
    // 0x00100000 + 0xFFF00000 = 0x100000000, which needs more than 32 bits.
    EXPECT_EQ(v.offline_size, 0x100000000ull);  // the two parts add without wrapping
    EXPECT_EQ(v.app_firmware_name, "SPI25.app");
    // Blanks before offset 59 are part of the text, those from 59 are fill.
    EXPECT_EQ(v.software_text, "V1 SW");
    // A 10-byte reply is too short to carry the fields, so the text comes back empty.
    EXPECT_TRUE(read_version_reply(std::vector<std::uint8_t>(10, 'x')).text.empty());
}

// In these rows the edition letter stands at index 3 and the version at indices 5 to 8 as digit,
// point, digit, digit. Letters of either case pass, and both '-' and ' ' at index 4 are accepted.
TEST(version_reply, only_a_version_number_and_an_edition_letter_make_a_version)
{
    const struct {
        const char* text;
        version_fault fault;
    } cases[] = {
        {"VNTH-1.23", version_fault::none},
        {"VNTN 9.00 extra", version_fault::none},
        {"VNTh-0.01", version_fault::none},
        {"Pass ", version_fault::no_version_number},  // a reply to another command
        {"Fail ", version_fault::no_version_number},
        {"VNTH-1.2", version_fault::no_version_number},  // the text ends before character 9
        {"VNTH-1,23", version_fault::no_version_number},
        {"VNTH-A.23", version_fault::no_version_number},
        {"VNTH-1.2x", version_fault::no_version_number},
        {"VNT1-1.23", version_fault::no_edition_letter},
        {"VNT -1.23", version_fault::no_edition_letter},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> r(64, 0);
        std::copy_n(c.text, std::string_view(c.text).size(), r.begin());
        EXPECT_EQ(check_version_reply(read_version_reply(r)), c.fault) << c.text;
    }
    // The version digits stand in the raw bytes past a zero: still no version.
    std::vector<std::uint8_t> cut = version_bytes();
    // A zero at index 4 ends the text there, so the digits after it do not count.
    cut[4] = 0;
    EXPECT_EQ(check_version_reply(read_version_reply(cut)), version_fault::no_version_number);
}

TEST(version_reply, fill_cleared_in_place_only_in_its_ranges)
{
    // A blank is planted inside the name to show that only trailing blanks are cleared.
    // "SPI25.app" fills 32 to 40, so 41 to 53 are fill and become zero. In the software text, the
    // blank at 56 is kept, while from 59 on is fill.
    std::vector<std::uint8_t> r = version_bytes();
    r[33] = ' ';
    clear_version_fill(r);
    EXPECT_EQ(r[33], ' ');
    EXPECT_EQ(r[41], 0);
    EXPECT_EQ(r[53], 0);
    EXPECT_EQ(r[56], ' ');
    EXPECT_EQ(r[59], 0);
}

}  // namespace
}  // namespace vnt::test
