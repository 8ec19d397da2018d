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
    EXPECT_EQ(eeprom.chip_id, 0u);
    EXPECT_EQ(eeprom.id_cmd, 0);
    EXPECT_FALSE(eeprom.status_regs.has_value());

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
    const auto table = read_chip_table(header + "Winbond,W25Q16JV,SOP8,1,EF4015,9F,2097152,33,8,256,,,,,,,\n" +
                                       GetParam().row + "\n");
    ASSERT_EQ(table.errors.size(), 1u);
    EXPECT_EQ(table.rows.size(), 1u) << "the bad row must not be kept";
    EXPECT_NE(table.errors[0].find("line 3"), std::string::npos) << table.errors[0];
    EXPECT_NE(table.errors[0].find(GetParam().reason), std::string::npos) << table.errors[0];
}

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
        bad_row{"Winbond,W25Q64JV,SOP8,1,EF4017,9F,8388608,33,8,256,,,", "fields where the header has"}));

TEST(ChipTable, SameNameUnderTwoMakersOrTwoPackagesIsFine)
{
    const auto table = read_chip_table(header +
                                       "ESMT,F50L1G41LB,WSON8,2,C80100,9F,134217728,33,8,2048,64,131072,,,,,\n"
                                       "Zentel,F50L1G41LB,WSON8,2,C80100,9F,134217728,33,8,2048,64,131072,,,,,\n"
                                       "Zentel,F50L1G41LB,SOP16,2,C80100,9F,134217728,33,16,2048,64,131072,,,,,\n");
    EXPECT_TRUE(table.errors.empty());
    EXPECT_EQ(table.rows.size(), 3u);
}

TEST(ChipTable, RefusesATableWithoutARequiredColumn)
{
    const auto table = read_chip_table("manufacturer,name,family\nWinbond,W25Q64JV,1\n");
    EXPECT_TRUE(table.rows.empty());
    ASSERT_FALSE(table.errors.empty());
    EXPECT_NE(table.errors[0].find("no column 'package'"), std::string::npos) << table.errors[0];
}

}  // namespace
}  // namespace vnt
