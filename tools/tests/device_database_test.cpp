/*
 * Builds the device database image from chip table text and a fixed register-layout text, then
 * reads it back through the fhead_def, manuf_def and device_def record views. The image is checked
 * as a 256-byte header, a maker table of 32-byte records at 256, and a device table of 128-byte
 * records at 12288, with makers in alphabetical order, each owning one consecutive run of devices.
 * Other tests check the field values of each family, the generated .cfg texts, and that every bad
 * table gives an error and neither database nor config files.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/db_records.h"
#include "tools/device_database.h"

namespace vnt {
namespace {

// Sixteen columns; later columns may be left empty in a row.
const std::string header =
    "manufacturer,name,package,family,jedec_id,id_cmd,size_bytes,voltage_tenths,pins,"
    "page_size,spare_size,block_size,status_regs,has_secreg,secreg_size,reg_layout\n";

// JV3 has three registers with default values 00, 02 and 60; MX1 has one register with default 00.
const char* const layouts_text =
    "layout JV3 W25Q_JV3.cfg\n"
    "  00 SRP0 SEC TB BP2 BP1 BP0 WEL BUSY\n"
    "  02 SUS CMP LB3 LB2 LB1 (R) QE SRL\n"
    "  60 (R) DRV1 DRV0 (R) (R) WPS (R) (R)\n"
    "layout MX1 MX25.cfg\n"
    "  00 SRWD QE BP3 BP2 BP1 BP0 WEL WIP\n";

// Rows deliberately out of maker order, with one maker whose name sorts
// differently by case.
const std::string rows_text = header +
                              "Winbond,W25Q64JV,SOP8,1,EF4017,9F,8388608,33,8,,,,3,1,768,JV3\n"
                              "Macronix,MX25L6445E,SOP8,1,C22017,9F,8388608,33,8,,,,1,1,512,MX1\n"
                              "Winbond,W25N01GV,WSON8,2,EFAA21,9F,134217728,33,8,2048,64,131072,,0,,\n"
                              "ATMEL,AT24C02,SOP8,3,,,256,33,8,,,,,0,,\n"
                              "ATMEL,AT93C46,SOP8,4,,,128,50,8,,,,,0,,\n"
                              "Winbond,W25Q32JV-IM,SOP8,1,EF7016,9F,4194304,33,8,,,,3,1,768,JV3\n"
                              "Winbond,W25Q32JV,SOP8,1,EF4016,9F,4194304,33,8,,,,3,1,768,JV3\n"
                              "Winbond,W25X40,,1,EF3013,90,524288,33,16,,,,,1,1024,\n"
                              "ESMT,F25L32PA,SOP8,1,8C2116,9F,4194304,33,8,,,,,,,\n";

// Reads a fixed-width text field up to its first NUL, or to its full width when it has no NUL.
std::string text_at(std::span<const std::uint8_t> field)
{
    const auto* p = reinterpret_cast<const char*>(field.data());
    return {p, strnlen(p, field.size())};
}

// Generator output plus the header parsed from its first 256 bytes.
struct built {
    device_data data;
    fhead_def head;

    // Reads the i-th 32-byte maker record; for i = 3 that is 256 + 96 = 352.
    manuf_def maker(std::size_t i) const
    {
        manuf_def m;
        m.assign(std::span(data.database).subspan(head.manuf_table() + i * 32, 32));
        return m;
    }
    // Takes an absolute byte offset into the database, as the header and maker records store it.
    device_def device_at(std::uint32_t offset) const
    {
        device_def d;
        d.assign(std::span(data.database).subspan(offset, 128));
        return d;
    }
};

// The failure message after << is only evaluated when the check fails, so front() is reached only
// when errors exist.
built build(const std::string& table_text, const default_chip& selection = shipped_default_chip)
{
    const auto table = read_chip_table(table_text);
    EXPECT_TRUE(table.errors.empty()) << table.errors.front();
    const auto layouts = read_register_layouts(layouts_text);
    built b{build_device_data(table.rows, layouts, selection), {}};
    // A refused build has an empty database, so the header is parsed only when 256 bytes exist.
    if (b.data.database.size() >= 256)
        b.head.assign(std::span(b.data.database).first(256));
    return b;
}

TEST(DeviceDatabase, HeaderHoldsTablesCountsSelectionAndShippedOptions)
{
    const auto b = build(rows_text);
    ASSERT_TRUE(b.data.errors.empty()) << b.data.errors.front();
    // Nine rows give 12288 + 9 × 128 = 13440 bytes.
    EXPECT_EQ(b.data.database.size(), 12288u + 128u * 9);
    EXPECT_EQ(b.head.manuf_table(), 256u);
    EXPECT_EQ(b.head.device_table(), 12288u);
    EXPECT_EQ(b.head.manuf_count(), 4u);
    EXPECT_EQ(b.head.device_count(), 9u);
    EXPECT_EQ(b.head.language(), 0);
    EXPECT_EQ(b.head.check_id(), 1);
    EXPECT_EQ(b.head.check_pins(), 1);
    EXPECT_EQ(b.head.erase_mode(), 1);

    // ATMEL, ESMT, Macronix, Winbond; Winbond's chips: NOR by name, then NAND.
    EXPECT_EQ(b.head.sel_manuf_index(), 3u);
    // Within Winbond, W25Q32JV and W25Q32JV-IM sort before the shipped default W25Q64JV, so it
    // sits at index 2.
    EXPECT_EQ(b.head.sel_device_index(), 2u);
    // The header also stores the selection as offsets: 256 + 3 × 32 = 352.
    EXPECT_EQ(b.head.sel_manuf_offset(), 256u + 3 * 32);
    const auto selected = b.device_at(b.head.sel_device_offset());
    EXPECT_EQ(text_at(selected.name()), "W25Q64JV [SOP8]");
    // The device offset is the maker's first device plus index × 128.
    EXPECT_EQ(b.maker(3).first_device() + 2 * 128, b.head.sel_device_offset());
}

TEST(DeviceDatabase, MakersOwnConsecutiveRangesInAlphabeticalOrder)
{
    const auto b = build(rows_text);
    ASSERT_TRUE(b.data.errors.empty());
    const char* names[] = {"ATMEL", "ESMT", "Macronix", "Winbond"};
    const std::uint32_t counts[] = {2, 1, 1, 5};
    // Ranges follow each other: ATMEL at 12288, ESMT 12544, Macronix 12672, Winbond 12800, ending
    // at 13440.
    std::uint32_t next = 12288;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto m = b.maker(i);
        EXPECT_EQ(text_at(m.name()), names[i]);
        EXPECT_EQ(m.first_device(), next);
        EXPECT_EQ(m.device_count(), counts[i]);
        next += counts[i] * 128;
    }
    EXPECT_EQ(next, b.data.database.size());
    const auto winbond = b.maker(3);
    // NOR chips by display name (the blank before "[SOP8]" sorts before "-"), W25X40 without a
    // package part, and the NAND chip last.
    const char* order[] = {"W25Q32JV [SOP8]", "W25Q32JV-IM [SOP8]", "W25Q64JV [SOP8]", "W25X40", "W25N01GV [WSON8]"};
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(text_at(b.device_at(winbond.first_device() + i * 128).name()), order[i]);
}

TEST(DeviceDatabase, DeviceRecordsCarryEveryField)
{
    const auto b = build(rows_text);
    ASSERT_TRUE(b.data.errors.empty());
    // Checks every field of the W25Q64JV record, the shipped default chip.
    const auto nor = b.device_at(b.head.sel_device_offset());
    EXPECT_EQ(text_at(nor.app_file()), "SPI_NOR.app");
    EXPECT_EQ(text_at(nor.config_file()), "W25Q_JV3.cfg");
    EXPECT_EQ(nor.start_addr(), 0u);
    EXPECT_EQ(nor.chip_size(), 8388608u);
    EXPECT_EQ(nor.chip_id(), 0xEF4017u);
    EXPECT_EQ(nor.chip_type(), 1);
    EXPECT_EQ(nor.pin_count(), 8);
    EXPECT_EQ(nor.id_cmd(), 0x9F);
    EXPECT_EQ(nor.volt(), 33);
    EXPECT_EQ(nor.config_count(), 3);
    EXPECT_EQ(nor.cfg_default()[0], 0x00);
    EXPECT_EQ(nor.cfg_default()[1], 0x02);
    EXPECT_EQ(nor.cfg_default()[2], 0x60);
    const std::uint8_t all_ops[] = {1, 1, 1, 1, 1};
    EXPECT_TRUE(std::equal(nor.operations().begin(), nor.operations().end(), all_ops));
    EXPECT_EQ(nor.has_secreg(), 1);
    EXPECT_EQ(nor.secreg_size(), 768u);
    // Bytes 108 to 127 of the 128-byte record must stay zero.
    EXPECT_TRUE(std::all_of(nor.data() + 108, nor.data() + 128, [](auto byte) { return byte == 0; }));
}

// Family decides the application file: 1 SPI_NOR.app, 2 SPI_NAND.app, 3 I2C_EEPROM.app, 4
// MW_EEPROM.app.
TEST(DeviceDatabase, OperationsAndSecurityRegistersFollowTheFamily)
{
    const auto b = build(rows_text);
    ASSERT_TRUE(b.data.errors.empty());
    struct expectation {
        std::uint32_t offset;
        const char* app;
        std::uint8_t ops[5];
        std::uint32_t secreg;
    };
    const auto atmel = b.maker(0).first_device();
    const auto winbond = b.maker(3).first_device();
    const auto macronix = b.maker(2).first_device();
    // Each case gives the expected application, five operation flags and security-register size;
    // has_secreg must be 1 exactly when that size is nonzero.
    const expectation cases[] = {
        {atmel, "I2C_EEPROM.app", {0, 0, 1, 1, 0}, 0},
        {atmel + 128, "MW_EEPROM.app", {1, 1, 1, 1, 0}, 0},
        {winbond + 4 * 128, "SPI_NAND.app", {1, 1, 1, 1, 0}, 0},
        // 1024 bytes of OTP are not three equal registers: not offered.
        {winbond + 3 * 128, "SPI_NOR.app", {1, 1, 1, 1, 0}, 0},
        {macronix, "SPI_NOR.app", {1, 1, 1, 1, 1}, 0},
    };
    for (const auto& c : cases) {
        const auto dev = b.device_at(c.offset);
        SCOPED_TRACE(text_at(dev.name()));
        EXPECT_EQ(text_at(dev.app_file()), c.app);
        EXPECT_TRUE(std::equal(dev.operations().begin(), dev.operations().end(), c.ops));
        EXPECT_EQ(dev.secreg_size(), c.secreg);
        EXPECT_EQ(dev.has_secreg(), c.secreg != 0 ? 1 : 0);
    }
    // NAND geometry comes straight from the page_size, spare_size and block_size columns.
    const auto nand = b.device_at(winbond + 4 * 128);
    EXPECT_EQ(nand.nand_page_size(), 2048);
    EXPECT_EQ(nand.nand_spare_size(), 64);
    EXPECT_EQ(nand.nand_block_size(), 131072u);
    const auto w25x40 = b.device_at(winbond + 3 * 128);
    // W25X40's row uses ID command 90 and 16 pins instead of 9F and 8.
    EXPECT_EQ(w25x40.id_cmd(), 0x90);
    EXPECT_EQ(w25x40.pin_count(), 16);
    // An EEPROM row with empty jedec_id and reg_layout gives ID 0, no registers and an empty
    // config file name.
    const auto eeprom = b.device_at(atmel);
    EXPECT_EQ(eeprom.chip_id(), 0u);
    EXPECT_EQ(eeprom.config_count(), 0);
    EXPECT_EQ(text_at(eeprom.config_file()), "");
}

// Each used layout yields one .cfg whose sections are headed by section keys; each register adds a
// line of bit labels, S7 down to S0 for the first, with one-digit labels padded by a blank, then
// its bit names joined by commas, every line ending in CR LF.
TEST(DeviceDatabase, WritesOneSectionPerKeyInCrLfText)
{
    const auto b = build(rows_text);
    ASSERT_TRUE(b.data.errors.empty());
    ASSERT_EQ(b.data.config_files.size(), 2u);
    EXPECT_EQ(b.data.config_files[0].name, "W25Q_JV3.cfg");
    const std::string jv3_body =
        "{\r\n"
        "S7 ,S6 ,S5 ,S4 ,S3 ,S2 ,S1 ,S0 \r\n"
        "SRP0,SEC,TB,BP2,BP1,BP0,WEL,BUSY\r\n"
        "S15,S14,S13,S12,S11,S10,S9 ,S8 \r\n"
        "SUS,CMP,LB3,LB2,LB1,(R),QE,SRL\r\n"
        "S23,S22,S21,S20,S19,S18,S17,S16\r\n"
        "(R),DRV1,DRV0,(R),(R),WPS,(R),(R)\r\n"
        "}\r\n";
    // W25Q32JV-IM finds the W25Q32JV section: one section for both.
    EXPECT_EQ(b.data.config_files[0].text, "[W25Q32JV]\r\n" + jv3_body + "[W25Q64JV]\r\n" + jv3_body);
    EXPECT_EQ(b.data.config_files[1].name, "MX25.cfg");
    EXPECT_EQ(b.data.config_files[1].text,
              "[MX25L6445E]\r\n{\r\nS7 ,S6 ,S5 ,S4 ,S3 ,S2 ,S1 ,S0 \r\nSRWD,QE,BP3,BP2,BP1,BP0,WEL,WIP\r\n}\r\n");
}

struct bad_table {
    const char* rows;
    const char* reason;
};

class DeviceDatabaseRefuses : public testing::TestWithParam<bad_table> {};

TEST_P(DeviceDatabaseRefuses, AndProducesNothing)
{
    const auto b = build(header + "Winbond,W25Q64JV,SOP8,1,EF4017,9F,8388608,33,8,,,,3,1,768,JV3\n" + GetParam().rows);
    ASSERT_FALSE(b.data.errors.empty());
    EXPECT_NE(b.data.errors[0].find(GetParam().reason), std::string::npos) << b.data.errors[0];
    EXPECT_TRUE(b.data.database.empty());
    EXPECT_TRUE(b.data.config_files.empty());
}

// Cases: an unknown layout, two or no status registers where JV3 has three, an EEPROM given a
// layout, and a name whose section key is refused.
INSTANTIATE_TEST_SUITE_P(
    ChipTables, DeviceDatabaseRefuses,
    testing::Values(
        bad_table{"Winbond,W25Q32JV,SOP8,1,EF4016,9F,4194304,33,8,,,,3,1,768,JV9\n",
                  "line 3 (Winbond W25Q32JV): unknown"},
        bad_table{"Winbond,W25Q32JV,SOP8,1,EF4016,9F,4194304,33,8,,,,2,1,768,JV3\n", "does not match the 3 registers"},
        bad_table{"Winbond,W25Q32JV,SOP8,1,EF4016,9F,4194304,33,8,,,,,1,768,JV3\n", "does not match"},
        bad_table{"ATMEL,AT24C02,SOP8,3,,,256,33,8,,,,1,0,,MX1\n", "only SPI flash"},
        bad_table{"Winbond,ABCDEFGHIJKLMNOPQRSTUVWXYZ0123,,1,EF4016,9F,4194304,33,8,,,,1,0,,MX1\n", "section key"}));

// With the requested default chip absent, the result is exactly one error naming it and no
// database.
TEST(DeviceDatabase, RefusesATableWithoutTheDefaultChip)
{
    const auto b = build(rows_text, default_chip{"Winbond", "W25Q128JV [SOP8]"});
    ASSERT_EQ(b.data.errors.size(), 1u);
    EXPECT_NE(b.data.errors[0].find("W25Q128JV [SOP8]"), std::string::npos);
    EXPECT_TRUE(b.data.database.empty());
}

}  // namespace
}  // namespace vnt
