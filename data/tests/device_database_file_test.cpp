/*
 * Checks the generated device database vanto32.dev byte by byte. It has a 256-byte head, a table
 * of 32-byte maker records from offset 256, and 128-byte device records from 12288 to the end of
 * the file. The fixture reads the file for each test and decodes records by index from the table
 * offsets in the head. The tests run the program's own loader, walk the makers' consecutive device
 * ranges, compare each record with its row in chips.csv and with its chip-family defaults, and
 * build a simulator chip from each record that has an ID.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/app_dir.h"
#include "core/database.h"
#include "core/globals.h"
#include "data/tests/installed_tree.h"
#include "sim/chip_traits.h"
#include "tools/chip_families.h"
#include "tools/chip_table.h"

namespace vnt {
namespace {

using test::field_text;
using test::terminated;

class DeviceDatabaseFile : public testing::Test {
protected:
    void SetUp() override
    {
        file_ = test::read_bytes(test::data_dir() / "device" / "vanto32.dev");
        // At least the head and the whole maker table must be present before records are decoded.
        ASSERT_GE(file_.size(), 12288u);
        head_.assign(std::span(file_).first(256));
    }

    manuf_def maker(std::size_t index) const
    {
        manuf_def m;
        // Maker records are 32 bytes each from the head's table offset; for example, index 2
        // starts at 256 + 64 = 320.
        m.assign(std::span(file_).subspan(head_.manuf_table() + index * 32, 32));
        return m;
    }

    device_def device(std::size_t index) const
    {
        device_def d;
        // Device index i starts at the device table offset + 128 * i, so index 0 is at 12288.
        d.assign(std::span(file_).subspan(head_.device_table() + index * 128, 128));
        return d;
    }

    std::vector<std::uint8_t> file_;
    fhead_def head_;
};

TEST_F(DeviceDatabaseFile, LoadsWithTheProgramLoaderAndSelectsTheDefaultChip)
{
    ASSERT_TRUE(set_app_dir(test::data_dir()));
    // An empty problem text means the file passed the program's own check.
    EXPECT_EQ(device_file_problem(file_), "");
    ASSERT_EQ(LoadDeviceFile(), file_.size());
    EXPECT_EQ(field_text(manuf.name()), "Winbond");
    EXPECT_EQ(field_text(devi.name()), "W25Q64JV [SOP8]");
    EXPECT_EQ(devi.chip_id(), 0xEF4017u);
    // The head stores the default job options of the selected chip, which are checked here after
    // loading.
    EXPECT_EQ(fhead.language(), 0);
    EXPECT_EQ(fhead.check_id(), 1);
    EXPECT_EQ(fhead.check_pins(), 1);
    EXPECT_EQ(fhead.erase_mode(), 1);
}

TEST_F(DeviceDatabaseFile, MakersOwnConsecutiveRangesCoveringEveryDevice)
{
    EXPECT_EQ(head_.manuf_table(), 256u);
    EXPECT_EQ(head_.device_table(), 12288u);
    EXPECT_EQ(file_.size(), 12288u + 128u * head_.device_count());
    // The maker table fits exactly between 256 and 12288, and (12288 - 256) / 32 = 376 records.
    ASSERT_LE(head_.manuf_count(), 376u);
    std::uint32_t next = 12288;
    std::set<std::string> names;
    for (std::size_t i = 0; i < head_.manuf_count(); ++i) {
        const auto m = maker(i);
        SCOPED_TRACE(field_text(m.name()));
        EXPECT_TRUE(terminated(m.name()));
        EXPECT_FALSE(field_text(m.name()).empty());
        EXPECT_TRUE(names.insert(field_text(m.name())).second) << "maker listed twice";
        // Each maker's devices must start where the previous maker's ended. For example, a first
        // maker with 5 devices moves next to 12288 + 640 = 12928.
        EXPECT_EQ(m.first_device(), next);
        EXPECT_GT(m.device_count(), 0u);
        next += m.device_count() * 128;
    }
    EXPECT_EQ(next, file_.size());
    const auto selected = maker(head_.sel_manuf_index());
    // The stored offsets of the selection must match the ones computed from its indices.
    EXPECT_EQ(head_.sel_manuf_offset(), 256 + head_.sel_manuf_index() * 32);
    EXPECT_EQ(head_.sel_device_offset(), selected.first_device() + head_.sel_device_index() * 128);
}

TEST_F(DeviceDatabaseFile, EveryRecordEncodesItsTableRow)
{
    const auto csv = test::read_bytes(std::filesystem::path(VNT_DATA_SOURCE_DIR) / "chips.csv");
    const auto table = read_chip_table(std::string(csv.begin(), csv.end()));
    ASSERT_TRUE(table.errors.empty());
    std::map<std::pair<std::string, std::string>, const chip_row*> rows;
    for (const auto& row : table.rows)
        rows[{row.maker, row.device_name()}] = &row;
    ASSERT_EQ(head_.device_count(), table.rows.size());

    std::size_t index = 0;
    for (std::size_t m = 0; m < head_.manuf_count(); ++m) {
        const auto maker_name = field_text(maker(m).name());
        // index runs across makers without resetting, which is only correct because makers own
        // consecutive ranges.
        for (std::uint32_t i = 0; i < maker(m).device_count(); ++i, ++index) {
            const auto dev = device(index);
            SCOPED_TRACE(maker_name + " " + field_text(dev.name()));
            ASSERT_TRUE(terminated(dev.name()));
            const auto found = rows.find({maker_name, field_text(dev.name())});
            ASSERT_NE(found, rows.end()) << "record without a table row";
            const auto& row = *found->second;
            // Each row is removed once it is matched, so a second record with the same name fails,
            // and any row left at the end has no record.
            rows.erase(found);

            const auto family = find_chip_family(dev.chip_type());
            ASSERT_TRUE(family.has_value());
            EXPECT_EQ(dev.chip_type(), row.chip_type);
            EXPECT_EQ(field_text(dev.app_file()), family->app_file);
            EXPECT_EQ(dev.chip_size(), row.size);
            EXPECT_EQ(dev.chip_id(), row.chip_id);
            // The stored IDs fit in 24 bits.
            EXPECT_LE(dev.chip_id(), 0xFFFFFFu);
            EXPECT_EQ(dev.id_cmd(), row.id_cmd);
            EXPECT_EQ(dev.volt(), row.volt);
            EXPECT_EQ(dev.pin_count(), row.pins);
            EXPECT_EQ(dev.nand_page_size(), row.nand_page);
            EXPECT_EQ(dev.nand_spare_size(), row.nand_spare);
            EXPECT_EQ(dev.nand_block_size(), row.nand_block);
            if (row.chip_type == chip_spi_nand) {
                EXPECT_NE(dev.nand_page_size(), 0) << "every NAND record carries its geometry";
            }
            EXPECT_EQ(dev.start_addr(), 0u);
            EXPECT_TRUE(terminated(dev.app_file()));
            EXPECT_TRUE(terminated(dev.config_file()));
            EXPECT_EQ(dev.config_count() != 0, !row.reg_layout.empty());
            EXPECT_EQ(field_text(dev.config_file()).empty(), row.reg_layout.empty());

            const auto ops = dev.operations();
            // The first two flags follow the family's erase and blank-check setting. Program and
            // verify are always 1, and write configuration is 1 only when the record has
            // registers.
            EXPECT_EQ(ops[0], family->erase_and_blank_check ? 1 : 0);
            EXPECT_EQ(ops[1], ops[0]);
            EXPECT_EQ(ops[2], 1);
            EXPECT_EQ(ops[3], 1);
            EXPECT_EQ(ops[4], dev.config_count() != 0 ? 1 : 0);

            EXPECT_EQ(dev.has_secreg(), dev.secreg_size() != 0 ? 1 : 0);
            // A security-register size of 0 passes this check too.
            EXPECT_EQ(dev.secreg_size() % 3, 0u) << "three equal registers";
            EXPECT_LE(dev.secreg_size(), 8192u);
            if (dev.has_secreg()) {
                EXPECT_EQ(dev.secreg_size(), row.secreg_size);
            }
        }
    }
    EXPECT_TRUE(rows.empty()) << rows.size() << " table rows have no record";
}

TEST_F(DeviceDatabaseFile, TheSimulatorAnswersEverySpiChipWithItsId)
{
    std::size_t spi = 0;
    for (std::uint32_t i = 0; i < head_.device_count(); ++i) {
        const auto dev = device(i);
        if (!family_has_id(dev.chip_type()))
            continue;
        ++spi;
        SCOPED_TRACE(field_text(dev.name()));
        const auto chip = sim::chip_from_record(dev);
        ASSERT_TRUE(chip.has_value()) << "the simulator cannot hold this chip";
        // Records read with command 0x9F are compared with the simulator's 9F ID; all others with
        // its 90 ID.
        EXPECT_EQ(dev.id_cmd() == 0x9F ? chip->id_9f : chip->id_90, dev.chip_id());
        if (dev.chip_type() == chip_spi_nand) {
            EXPECT_EQ(chip->page_size, dev.nand_page_size());
            EXPECT_EQ(chip->spare_size, dev.nand_spare_size());
            EXPECT_EQ(chip->block_size, dev.nand_block_size());
        }
    }
    // Guards against the filter matching almost no records.
    EXPECT_GT(spi, 1000u);
}

}  // namespace
}  // namespace vnt
