#include <gtest/gtest.h>

#include <string>

#include "tools/chip_table.h"

namespace vnt {
namespace {

const std::string header =
    "manufacturer,name,package,family,jedec_id,id_cmd,size_bytes,voltage_tenths,pins,page_size,"
    "spare_size,block_size,status_regs,has_secreg,secreg_size,reg_layout,notes\n";

TEST(ChipTable, ReadsEveryFieldOfAGoodRow)
{
    // Three rows: a NOR chip with every field set, an EEPROM with empty ID fields and a CR LF
    // ending, and a chip with no package.
    const auto table = read_chip_table(header +
                                       "Winbond,W25Q64JV,SOP8,1,EF4017,9F,8388608,33,8,256,,,3,1,768,W25Q_JV3,x\n"
                                       "Generic,24C02,SOP8,3,,,256,33,8,8,,,,0,,,\r\n"
                                       "PMC,PM25LV512,,1,9D7B00,90,65536,33,8,256,,,,,,,\n");
    ASSERT_TRUE(table.errors.empty()) << table.errors.front();
    ASSERT_EQ(table.rows.size(), 3u);
    const auto& nor = table.rows[0];
    EXPECT_EQ(nor.line, 2u);
    EXPECT_EQ(nor.device_name(), "W25Q64JV [SOP8]");
    EXPECT_EQ(nor.chip_type, 1);
    EXPECT_EQ(nor.chip_id, 0xEF4017u);
    EXPECT_EQ(nor.id_cmd, 0x9F);
    EXPECT_EQ(nor.size, 8388608u);
    EXPECT_EQ(nor.volt, 33);
    EXPECT_EQ(nor.pins, 8);
    EXPECT_EQ(nor.status_regs, 3);
    EXPECT_TRUE(nor.has_secreg);
    EXPECT_EQ(nor.secreg_size, 768u);
    EXPECT_EQ(nor.reg_layout, "W25Q_JV3");

    const auto& eeprom = table.rows[1];
    // Empty jedec_id and id_cmd read as 0, and an empty status_regs leaves the optional unset
    // rather than 0.
    EXPECT_EQ(eeprom.chip_id, 0u);
    EXPECT_EQ(eeprom.id_cmd, 0);
    EXPECT_FALSE(eeprom.status_regs.has_value());

    // Without a package the device name has no bracketed suffix, unlike "W25Q64JV [SOP8]" above.
    EXPECT_EQ(table.rows[2].device_name(), "PM25LV512");
    EXPECT_EQ(table.rows[2].id_cmd, 0x90);
}

struct bad_row {
    const char* row;
    const char* reason;
};

class ChipTableRefuses : public testing::TestWithParam<bad_row> {};

TEST_P(ChipTableRefuses, NamingTheRowAndTheReason)
{
    const auto table =
        read_chip_table(header + "Winbond,W25Q16JV,SOP8,1,EF4015,9F,2097152,33,8,256,,,,,,,\n" + GetParam().row + "\n");
    ASSERT_EQ(table.errors.size(), 1u);
    // Exactly one error, and only the bad row dropped: refusing one row must not take the good row
    // with it.
    EXPECT_EQ(table.rows.size(), 1u) << "the bad row must not be kept";
    EXPECT_NE(table.errors[0].find("line 3"), std::string::npos) << table.errors[0];
    EXPECT_NE(table.errors[0].find(GetParam().reason), std::string::npos) << table.errors[0];
}

// Each entry changes one field of an otherwise good row, and reason is a fragment of the expected
// message. A size of 0 is refused as not a power of two, like 8000000. In the NAND cases,
// 134217728 bytes in 2048-byte blocks gives 65536 blocks, one above the limit.
INSTANTIATE_TEST_SUITE_P(
    ChipRows, ChipTableRefuses,
    testing::Values(
        bad_row{"Winbond,W25Q64JVSSIQ-ABCDEFGHIJKL,SOP8,1,EF4017,9F,8388608,33,8,256,,,,,,,", "longer than 31"},
        bad_row{"A Maker With A Very Long Name,X25,SOP8,1,EF4017,9F,8388608,33,8,256,,,,,,,", "manufacturer name"},
        bad_row{"Winbond,W25Q64JV,SOP8,1,EF4017,9F,8000000,33,8,256,,,,,,,", "not a power of two"},
        bad_row{"Winbond,W25Q64JV,SOP8,1,EF4017,9F,0,33,8,256,,,,,,,", "not a power of two"},
        bad_row{"Winbond,W25Q64JV,SOP8,1,EF4017,9F,8M,33,8,256,,,,,,,", "not a number"},
        bad_row{"Winbond,W25Q64JV,SOP8,7,EF4017,9F,8388608,33,8,256,,,,,,,", "unknown family"},
        bad_row{"Winbond,W25Q16JV,SOP8,1,EF4015,9F,2097152,33,8,256,,,,,,,", "duplicate name"},
        bad_row{"Winbond,W25Q64JV,SOP8,1,EF40,9F,8388608,33,8,256,,,,,,,", "bad chip ID"},
        bad_row{"Winbond,W25Q64JV,SOP8,1,EF40G7,9F,8388608,33,8,256,,,,,,,", "bad chip ID"},
        bad_row{"Winbond,W25Q64JV,SOP8,1,FFFFFE,9F,8388608,33,8,256,,,,,,,", "bad chip ID"},
        bad_row{"Winbond,W25Q64JV,SOP8,1,EF4017,AB,8388608,33,8,256,,,,,,,", "neither 9F nor 90"},
        bad_row{"Generic,24C02,SOP8,3,A00000,,256,33,8,8,,,,,,,", "EEPROM has no chip ID"},
        bad_row{"Winbond,W25Q64JV,SOP8,1,EF4017,9F,8388608,31,8,256,,,,,,,", "voltage code"},
        bad_row{"Winbond,W25Q64JV,SOP8,1,EF4017,9F,8388608,33,14,256,,,,,,,", "pin count"},
        bad_row{"Winbond,W25Q64JV,SOP8,1,EF4017,9F,8388608,33,8,256,,,4,,,,", "above 3"},
        bad_row{"Winbond,w25q64jv,SOP8,1,EF4017,9F,8388608,33,8,256,,,,,,,", "upper-case"},
        bad_row{"Winbond,W25Q64[JV],SOP8,1,EF4017,9F,8388608,33,8,256,,,,,,,", "without brackets"},
        bad_row{"Winbond,W25Q64JV,SOP8,1,EF4017,9F,8388608,33,8,256,,,", "fields where the header has"},
        bad_row{"Kioxia,TH58CVG3S0HRAIJ,WSON8,2,98E451,9F,1073741824,33,8,4096,256,262144,,,,,",
                "larger than the image buffer"},
        bad_row{"Kioxia,TC58X,WSON8,2,98E200,9F,134217728,33,8,512,16,16384,,,,,", "neither 2048 nor 4096"},
        bad_row{"Kioxia,TC58X,WSON8,2,98E200,9F,134217728,33,8,2048,0,131072,,,,,", "spare size 0"},
        bad_row{"Kioxia,TC58X,WSON8,2,98E200,9F,134217728,33,8,2048,64,,,,,,", "block_size '' is not a number"},
        bad_row{"Kioxia,TC58X,WSON8,2,98E200,9F,134217728,33,8,2048,64,1024,,,,,", "NAND block size 1024"},
        bad_row{"Kioxia,TC58X,WSON8,2,98E200,9F,134217728,33,8,2048,64,2048,,,,,", "at most 65535 blocks"},
        bad_row{"Kioxia,TC58X,WSON8,2,98E200,9F,134217728,33,8,2048,64,268435456,,,,,", "NAND block size 268435456"}));

TEST(ChipTable, NandRowsCarryTheirGeometry)
{
    const auto table = read_chip_table(header +
                                       "Kioxia,TC58CVG2S0HRAIJ,WSON8,2,98ED51,9F,536870912,33,8,4096,256,"
                                       "262144,,,,,\n");
    ASSERT_TRUE(table.errors.empty()) << table.errors.front();
    // Page, spare and block sizes come through as given: 4096, 256 and 262144, the last being 64
    // pages of 4096 bytes.
    EXPECT_EQ(table.rows[0].nand_page, 4096);
    EXPECT_EQ(table.rows[0].nand_spare, 256);
    EXPECT_EQ(table.rows[0].nand_block, 262144u);
}

TEST(ChipTable, ChipsTheIdCheckCannotTellApartMustHaveOneSize)
{
    struct id_pair {
        const char* first;
        const char* second;
        bool refused;
    };
    // Each pair is read as a two-row table. Refused pairs give identical answers to the ID check
    // yet differ in size. The NAND pair clashes because only the first two ID bytes, C8 F1, count;
    // the NOR pair differs in its third byte, 00 against 01.
    const id_pair cases[] = {
        {"Winbond,W77Q16JW,SOP8,1,EF8A16,9F,2097152,18,8,256,,,,,,,",
         "Winbond,W77Q32JW,SOP8,1,EF8A16,9F,4194304,18,8,256,,,,,,,", true},
        {"Winbond,W25Q128BV,SOP8,1,EF4018,9F,16777216,33,8,256,,,,,,,",
         "Winbond,W25Q128FV,SOP8,1,EF4018,9F,16777216,33,8,256,,,,,,,", false},
        // A two-byte NAND ID also identifies every chip answering the same two bytes.
        {"GigaDevice,GD5F1GQ4UA,WSON8,2,C8F100,9F,134217728,33,8,2048,64,131072,,,,,",
         "GigaDevice,GD5F2GQ4UA,WSON8,2,C8F148,9F,268435456,33,8,2048,64,131072,,,,,", true},
        // NOR IDs are compared in full, a third byte of 0 included.
        {"ATMEL,AT25DF041,SOP8,1,1F4400,9F,524288,33,8,256,,,,,,,",
         "ATMEL,AT25DF081,SOP8,1,1F4401,9F,1048576,33,8,256,,,,,,,", false},
        // The two ID commands answer differently.
        {"SST,SST25VF016B,SOP8,1,BF2541,9F,2097152,33,8,256,,,,,,,",
         "SST,SST25VF010,SOP8,1,BF2541,90,131072,33,8,256,,,,,,,", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        const auto table = read_chip_table(header + c.first + "\n" + c.second + "\n");
        ASSERT_EQ(table.errors.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_NE(table.errors[0].find("line 3"), std::string::npos) << table.errors[0];
            EXPECT_NE(table.errors[0].find("another size"), std::string::npos) << table.errors[0];
        }
    }
}

TEST(ChipTable, SameNameUnderTwoMakersOrTwoPackagesIsFine)
{
    // Device names include the package, so the SOP16 row is distinct from the WSON8 one. All three
    // rows share one ID and one size, so there is no size conflict.
    const auto table = read_chip_table(header +
                                       "ESMT,F50L1G41LB,WSON8,2,C80100,9F,134217728,33,8,2048,64,131072,,,,,\n"
                                       "Zentel,F50L1G41LB,WSON8,2,C80100,9F,134217728,33,8,2048,64,131072,,,,,\n"
                                       "Zentel,F50L1G41LB,SOP16,2,C80100,9F,134217728,33,16,2048,64,131072,,,,,\n");
    EXPECT_TRUE(table.errors.empty());
    EXPECT_EQ(table.rows.size(), 3u);
}

TEST(ChipTable, RefusesATableWithoutARequiredColumn)
{
    // Only manufacturer, name and family are present. No row is read, and the first error names
    // package.
    const auto table = read_chip_table("manufacturer,name,family\nWinbond,W25Q64JV,1\n");
    EXPECT_TRUE(table.rows.empty());
    ASSERT_FALSE(table.errors.empty());
    EXPECT_NE(table.errors[0].find("no column 'package'"), std::string::npos) << table.errors[0];
}

}  // namespace
}  // namespace vnt
