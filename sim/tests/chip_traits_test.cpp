/*
 * Tests parse_chip_params, which returns chip_traits or an error string in a variant, and the
 * device database lookups. tiny_database builds an image by hand. A header at offset 0 points to a
 * table at db_device_table_offset, followed by two device_def records back to back. The lookup
 * tests then match names, derive traits from records and read truncated images.
 */
#include "sim/chip_traits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <variant>

#include "sim/device_catalog.h"

namespace vnt::sim {
namespace {

TEST(ChipParams, ParsesEveryFamily)
{
    // The "8M" size means 8 MiB and the id is hex; cfg=000200 gives three register bytes with the
    // middle one 0x02.
    const auto nor = std::get<chip_traits>(parse_chip_params("nor:size=8M,id=EF4017,regs=3,cfg=000200,secreg=768"));
    EXPECT_EQ(nor.family, chip_family::spi_nor);
    EXPECT_EQ(nor.size, 8u << 20);
    EXPECT_EQ(nor.id_9f, 0xEF4017u);
    EXPECT_EQ(nor.id_90, 0xEF1600u);  // maker byte, capacity byte - 1
    EXPECT_EQ(nor.registers, 3);
    EXPECT_EQ(nor.register_defaults[1], 0x02);
    EXPECT_EQ(nor.secreg_size, 768u);

    const auto nand =
        std::get<chip_traits>(parse_chip_params("NAND:size=128M,id=EFAA21,page=2048,spare=64,block=128K"));
    EXPECT_EQ(nand.family, chip_family::spi_nand);
    EXPECT_EQ(nand.block_size, 131072u);
    EXPECT_EQ(nand.spare_size, 64u);

    const auto eeprom = std::get<chip_traits>(parse_chip_params("i2c:size=32K"));
    // An I2C chip given no id reports no_id and has_id() false.
    EXPECT_FALSE(eeprom.has_id());
    EXPECT_EQ(eeprom.id_9f, no_id);
    EXPECT_EQ(std::get<chip_traits>(parse_chip_params("mw:size=2K")).family, chip_family::microwire_eeprom);
}

TEST(ChipParams, RejectsBadInput)
{
    // Each string has a bad family, key or value, and each must come back as an error string
    // instead of traits.
    for (const char* text :
         {"flash:size=1M", "nor:size=0", "nor:size=8M,regs=4", "nor:size=8M,id=XYZ", "nor:size=8M,colour=red",
          "nand:size=1M,block=3000", "nor:size=8M,secreg=9000", "nor:size=8M,uid=00", "nor:size=99999999999"})
        EXPECT_TRUE(std::holds_alternative<std::string>(parse_chip_params(text))) << text;
}

// A database image with one NOR and one I2C record.
std::vector<std::uint8_t> tiny_database()
{
    // The buffer is zero-filled and sized for exactly two records, so cutting 10 bytes truncates
    // only the second record.
    std::vector<std::uint8_t> db(db_device_table_offset + 2 * sizeof(device_def), 0);
    fhead_def head;
    head.set_device_table(db_device_table_offset);
    head.set_device_count(2);
    std::memcpy(db.data(), head.data(), sizeof(head));
    device_def nor;
    std::memcpy(nor.name().data(), "W25Q64JV [SOP8]", 15);
    nor.set_chip_type(1);
    nor.set_chip_size(8u << 20);
    nor.set_chip_id(0xEF4017);
    nor.set_id_cmd(0x9F);
    nor.set_config_count(3);
    nor.set_has_secreg(1);
    nor.set_secreg_size(768);
    device_def eeprom;
    std::memcpy(eeprom.name().data(), "AT24C02", 7);
    eeprom.set_chip_type(3);
    eeprom.set_chip_size(256);
    std::memcpy(db.data() + db_device_table_offset, nor.data(), sizeof(nor));
    std::memcpy(db.data() + db_device_table_offset + sizeof(nor), eeprom.data(), sizeof(eeprom));
    return db;
}

TEST(DeviceCatalog, MatchesFullOrTypeNameInAnyCase)
{
    const auto db = tiny_database();
    // Case and surrounding spaces are ignored, and the bracketed package suffix may be left off; a
    // shortened type name does not match.
    for (const char* name : {"W25Q64JV [SOP8]", "w25q64jv", " W25Q64JV ", "w25q64jv [sop8]"}) {
        const auto traits = find_chip_in_database(db, name);
        ASSERT_TRUE(traits) << name;
        EXPECT_EQ(traits->id_9f, 0xEF4017u);
        EXPECT_EQ(traits->registers, 3);
        EXPECT_EQ(traits->secreg_size, 768u);
    }
    EXPECT_EQ(find_chip_in_database(db, "at24c02")->family, chip_family::i2c_eeprom);
    EXPECT_FALSE(find_chip_in_database(db, "W25Q64"));
}

TEST(DeviceCatalog, NandGeometryComesFromTheRecordWhenItHasOne)
{
    device_def nand;
    nand.set_chip_type(2);
    nand.set_chip_size(512u << 20);
    nand.set_chip_id(0x98ED51);
    nand.set_id_cmd(0x9F);
    // This record has no geometry fields, and the result here is a 2048-byte page and a 128 KiB
    // block.
    const auto defaults = chip_from_record(nand);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->page_size, 2048u);
    EXPECT_EQ(defaults->block_size, 131072u);

    // Geometry fields set in the record override those values.
    nand.set_nand_page_size(4096);
    nand.set_nand_spare_size(256);
    nand.set_nand_block_size(262144);
    const auto traits = chip_from_record(nand);
    ASSERT_TRUE(traits);
    EXPECT_EQ(traits->page_size, 4096u);
    EXPECT_EQ(traits->spare_size, 256u);
    EXPECT_EQ(traits->block_size, 262144u);
    EXPECT_EQ(traits->id_9f, 0x98ED51u);

    nand.set_nand_block_size(3000);  // a damaged record describes no chip
    EXPECT_FALSE(chip_from_record(nand));
}

TEST(DeviceCatalog, TruncatedDatabaseIsReadOnlyWithinItsBytes)
{
    auto db = tiny_database();
    db.resize(db.size() - 10);  // the second record is cut off
    // The first record lies wholly inside the remaining bytes and is still found.
    EXPECT_TRUE(find_chip_in_database(db, "W25Q64JV"));
    EXPECT_FALSE(find_chip_in_database(db, "AT24C02"));
    // Lookups read only within the span they are given.
    EXPECT_FALSE(find_chip_in_database(std::span(db).first(100), "W25Q64JV"));
}

}  // namespace
}  // namespace vnt::sim
