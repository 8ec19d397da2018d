// SPI NAND parts whose database ID is known only to two bytes: the check
// before operations and the detection list.
#include <filesystem>
#include <fstream>

#include "core/app_dir.h"
#include "core/database.h"
#include "engine/chip_detect.h"
#include "sim_fixture.h"

namespace vnt::test {
namespace {

// A 128 MiB SPI NAND that answers C8F148, with the ID checked before operations.
class NandIdCheck : public engine_test {
protected:
    void SetUp() override
    {
        engine_test::SetUp();
        sim().set("chip", "nand:size=128M,id=C8F148");
        use_chip(chip_spi_nand, 128u << 20);
        wusb.set_check_id(1);
        wusb.set_id_cmd(0x9F);
        wusb.set_id_fail_action(1);
    }
};

// The library ID ends in 00, so only its first two bytes C8 F1 are known; the read third byte 48
// is not compared and the blank check runs without an ID question.
TEST_F(NandIdCheck, AThirdByteTheDatabaseDoesNotKnowPassesTheCheck)
{
    devi.set_chip_id(0xC8F100);
    EXPECT_EQ(run(cmd_blank), 0u);
    const auto log = messages();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Read ID = Fail！"), 0);
    EXPECT_TRUE(desk.id_questions.empty());
}

// C8F2 differs from the read C8F1 in the second byte, so the check fails, posts the read-ID
// failure and the run returns 2.
TEST_F(NandIdCheck, AnotherDeviceByteStillFails)
{
    devi.set_chip_id(0xC8F200);
    EXPECT_EQ(run(cmd_blank), 2u);
    EXPECT_EQ(messages().back(), "Read ID = Fail！");
}

// Builds one device record; a NAND part gets 256 MiB and any other type 16 MiB.
device_def record(std::string_view name, std::uint8_t type, std::uint32_t id)
{
    device_def d;
    std::copy(name.begin(), name.end(), d.name().begin());
    d.set_chip_type(type);
    d.set_chip_size(type == chip_spi_nand ? 256u << 20 : 16u << 20);
    d.set_chip_id(id);
    return d;
}

// A NOR part and two-byte NAND parts of one maker, as loaded from a database file.
class DetectionList : public ::testing::Test {
protected:
    // Lays out a whole database file in memory: the header at the start, one maker at its table
    // offset and the three records one after another from the device table offset.
    void SetUp() override
    {
        const device_def devices[] = {
            record("MX25L12835F [SOP8]", chip_spi_nor, 0xC22018),
            record("MX35LF2G14AC [WSON8]", chip_spi_nand, 0xC22000),
            record("MX35LF2GE4AB [WSON8]", chip_spi_nand, 0xC22200),
        };
        const std::size_t count = std::size(devices);
        // The file ends with the last device record.
        std::vector<std::uint8_t> file(db_device_table_offset + count * device_def::record_size);
        fhead_def head;
        head.set_manuf_table(db_manuf_table_offset);
        head.set_device_table(db_device_table_offset);
        head.set_manuf_count(1);
        head.set_device_count(count);
        head.set_sel_manuf_offset(db_manuf_table_offset);
        head.set_sel_device_offset(db_device_table_offset);
        std::ranges::copy(head.bytes(), file.begin());
        manuf_def maker;
        maker.set_first_device(db_device_table_offset);
        maker.set_device_count(count);
        std::ranges::copy(maker.bytes(), file.begin() + db_manuf_table_offset);
        for (std::size_t i = 0; i < count; ++i)
            std::ranges::copy(devices[i].bytes(), file.begin() + db_device_table_offset + i * device_def::record_size);

        // The process ID in the directory name keeps parallel test runs from sharing one
        // directory.
        dir_ = std::filesystem::temp_directory_path() / ("vnt_detect_db_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "device");
        std::ofstream(dir_ / "device" / "vanto32.dev", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        // LoadDeviceFile reads device/vanto32.dev under the app directory, so the directory must
        // be set first.
        ASSERT_TRUE(set_app_dir(dir_));
        ASSERT_NE(LoadDeviceFile(), 0u);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
};

TEST_F(DetectionList, TwoByteIdsMatchOnlyChipsReadAsTheirFamily)
{
    struct detect_case {
        std::uint32_t id;
        std::uint8_t read_as;
        std::vector<std::string> names;
    };
    // C22018 read as NOR matches only the full NOR ID; C22003 and C22000 read as NAND match the
    // two-byte C220 record; C22203 read as NOR finds nothing, as C222 is a two-byte NAND record;
    // C22018 read as NAND gives the exact NOR match and the C220 NAND record.
    const detect_case cases[] = {
        {0xC22018, chip_spi_nor, {"MX25L12835F [SOP8]"}},  // not the NAND part answering C2 20
        {0xC22003, chip_spi_nand, {"MX35LF2G14AC [WSON8]"}},
        {0xC22000, chip_spi_nand, {"MX35LF2G14AC [WSON8]"}},
        {0xC22203, chip_spi_nor, {}},
        {0xC22018, chip_spi_nand, {"MX25L12835F [SOP8]", "MX35LF2G14AC [WSON8]"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (const auto& found : devices_with_id(c.id, c.read_as))
            names.push_back(found.name);
        // The message shows the ID in hex and the family as a number, so a failing case can be
        // told apart.
        EXPECT_EQ(names, c.names) << std::hex << c.id << " read as " << int(c.read_as);
    }
}

}  // namespace
}  // namespace vnt::test
