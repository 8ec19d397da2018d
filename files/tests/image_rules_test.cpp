/*
 * Table-driven checks of the image rules: when a saved name gets an extension, and how a
 * remembered path is cut to 100 bytes without splitting a UTF-8 character. Also checked: when the
 * save length includes the security area, how the programming length follows chip type and data,
 * and which names end in .hex.
 */
#include "files/image_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"

namespace vnt {
namespace {

TEST(ImageRules, NamesGetAnExtensionOnlyWhenTheyHaveNone)
{
    struct name_case {
        int kind;
        const char* typed;
        const char* saved;
    };
    // A 4-character extension is kept, while a bare leading-dot name, a one-letter suffix and a
    // dot in a folder name all still get one; name_as_typed never adds.
    const name_case cases[] = {
        {name_hex, "image", "image.hex"},      {name_bin, "image", "image.bin"},
        {name_hex, "image.bin", "image.bin"},  {name_bin, "dump.jpeg", "dump.jpeg"},  // 4-character extension
        {name_as_typed, "project", "project"}, {name_bin, ".bin", ".bin.bin"},        // not longer than 4 characters
        {name_hex, "a.b", "a.b.hex"},          {name_bin, "dir.v2/image", "dir.v2/image.bin"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileNameAutoAddBinHex(c.kind, c.typed), c.saved) << c.typed;
    }
}

TEST(ImageRules, RememberedPathsAreCutAtACharacterBoundary)
{
    const std::string ascii(120, 'a');
    const std::string straddling = std::string(99, 'a') + "\xE4\xB8\xAD";  // a 3-byte character at 99..101
    struct path_case {
        std::string path;
        std::string kept;
    };
    const path_case cases[] = {
        {"/tmp/image.bin", "/tmp/image.bin"},
        {ascii, ascii.substr(0, 100)},
        {straddling, std::string(99, 'a')},
        {std::string(97, 'a') + "\xE4\xB8\xAD", std::string(97, 'a') + "\xE4\xB8\xAD"},  // exactly 100
    };
    for (const auto& c : cases) {
        // Pre-filled with 'x' so a missing terminator would show in the read-back string.
        ObjfilePath.fill('x');
        remember_object_path(c.path);
        EXPECT_EQ(std::string(ObjfilePath.data()), c.kept) << c.path.size();
    }
    ObjfilePath.fill('\0');
}

TEST(ImageRules, SaveLengthAddsTheSecurityAreaWhenItIsOn)
{
    wusb_def job;
    job.set_chip_size(4u << 20);
    job.set_secreg_size(768);
    EXPECT_EQ(image_save_length(job), 4u << 20);
    job.set_secreg_on(1);
    // 4194304 + 768.
    EXPECT_EQ(image_save_length(job), 4195072u);
}

struct length_case {
    const char* name;
    std::uint8_t chip_type;
    std::uint32_t chip_size;
    std::uint32_t loaded;
    std::uint32_t last_used;  // index + 1 of the last non-blank byte, 0 = all blank
    std::uint32_t expected;
};

class ProgrammingLength : public ::testing::TestWithParam<length_case> {};

TEST_P(ProgrammingLength, FollowsTheChipAndTheData)
{
    const length_case& c = GetParam();
    wusb_def job;
    job.set_chip_type(c.chip_type);
    job.set_chip_size(c.chip_size);
    // 1024 bytes beyond the chip, all blank except the byte set just past it.
    std::vector<std::uint8_t> image(c.chip_size + 1024, 0xFF);
    if (c.last_used != 0) {
        image[c.last_used - 1] = 0x00;
    }
    image[c.chip_size] = 0x00;  // past the main image: never counts
    EXPECT_EQ(programming_length(c.loaded, c.chip_size, job, image), c.expected);
}

// A last used byte at 0x20001 rounds up to three 64 KiB blocks, 196608, and an all-blank NAND
// still gets 65536. A longer file stops at the chip size. A 32 KiB EEPROM rounds 300 and 4097 up
// to 4096 and 8192, while chips of 2048 and 65536 bytes take the whole chip.
const length_case length_cases[] = {
    {"NorMiBFileOn8MiBChip", chip_spi_nor, 8u << 20, 1u << 20, 1u << 20, 1u << 20},
    {"LastByteInThirdBlock", chip_spi_nor, 8u << 20, 8u << 20, 0x20001, 196608},
    {"AllBlankLargeChip", chip_spi_nand, 8u << 20, 1024, 0, 65536},
    {"FileLongerThanTheChip", chip_spi_nor, 8u << 20, (8u << 20) + 768, 5, 8u << 20},
    {"SmallEepromPartialFile", chip_i2c_eeprom, 32768, 300, 300, 4096},
    {"SmallEepromRoundsUpToPages", chip_i2c_eeprom, 32768, 4097, 4097, 8192},
    {"SmallEepromWholeFile", chip_i2c_eeprom, 32768, 32768, 1, 32768},
    {"TinyEeprom", chip_i2c_eeprom, 2048, 300, 300, 2048},
    {"SmallNorWholeChip", chip_spi_nor, 65536, 300, 300, 65536},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProgrammingLength, ::testing::ValuesIn(length_cases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ImageRules, HexEndingIsRecognisedInAnyLetterCase)
{
    EXPECT_TRUE(has_hex_ending("dump.hex"));
    EXPECT_TRUE(has_hex_ending("DUMP.HeX"));
    EXPECT_TRUE(has_hex_ending(".hex"));
    EXPECT_FALSE(has_hex_ending("dump.bin"));
    EXPECT_FALSE(has_hex_ending("hex"));
    // Only the final extension counts.
    EXPECT_FALSE(has_hex_ending("dump.hex.bin"));
}

}  // namespace
}  // namespace vnt
