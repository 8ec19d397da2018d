/*
 * Tests the NAND side of a job. MXIC_Nand_To_Workdata fills the NAND area of a wusb_def with page,
 * spare, block and ECC values. add_partition, edit_partition and delete_partition keep a partition
 * table inside the job, which also has a file form, and an options view is built from both. The
 * view only shows geometry after MXIC_Nand_To_Workdata has run. Partition edits return an empty
 * result on success and the refusal text otherwise, and a refused edit leaves the job equal to its
 * earlier copy.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "features/nand_options.h"
#include "features/nand_tables.h"
#include "features/partition_file.h"
#include "features/partition_table.h"

namespace vnt {
namespace {

// Builds a SPI NAND job whose maker and device names are copied into fixed fields. std::copy has
// no bound, so the strings must fit those fields.
wusb_def nand_job(const std::string& maker, const std::string& device, std::uint32_t size)
{
    wusb_def job;
    job.set_chip_type(chip_spi_nand);
    std::copy(maker.begin(), maker.end(), job.manuf_name().begin());
    std::copy(device.begin(), device.end(), job.device_name().begin());
    job.set_chip_size(size);
    return job;
}

TEST(NandTables, GeometryFromTheMakersTables)
{
    struct table_case {
        const char* maker;
        const char* device;
        std::uint16_t page, spare;
        std::uint32_t block;
        std::uint8_t ecc;
    };
    const table_case cases[] = {
        {"Macronix", "MX35LF2GE4AD [WSON8]", 2048, 64, 131072, 1},
        {"Macronix", "MX35UF4G24AD", 4096, 256, 262144, 2},
        {"Macronix", "MX35XX", 2048, 128, 131072, 2},  // unknown part: the first row
        {"Winbond", "W25N01KVZEIR", 2048, 96, 131072, 1},
        {"Winbond", "W25N512GW", 2048, 64, 131072, 1},
    };
    for (const auto& c : cases) {
        // Every case uses a 256 MiB chip, so last_block is 268435456 divided by the block size,
        // e.g. 2048 for 131072-byte blocks.
        wusb_def job = nand_job(c.maker, c.device, 256u << 20);
        // This is set to 1 beforehand so the check below shows that a successful fill resets it to
        // 0.
        job.put_u8(nand::bad_block_mode, 1);
        ASSERT_EQ(MXIC_Nand_To_Workdata(job), 0) << c.device;
        EXPECT_EQ(job.u16(nand::page_size), c.page) << c.device;
        EXPECT_EQ(job.u16(nand::spare_size), c.spare) << c.device;
        EXPECT_EQ(job.u32(nand::block_size), c.block) << c.device;
        EXPECT_EQ(job.u8(nand::on_chip_ecc), c.ecc) << c.device;
        EXPECT_EQ(job.u16(nand::last_block), (256u << 20) / c.block);
        // The block count matches last_block, and the program page matches the page size.
        EXPECT_EQ(job.u16(nand::block_count), job.u16(nand::last_block));
        EXPECT_EQ(job.u16(nand::program_page_size), c.page);
        EXPECT_EQ(job.u8(nand::bad_block_mode), 0);
        // A boot count of 1 is written as part of the common fields.
        EXPECT_EQ(job.u16(nand::boot_count), 1);
    }
}

TEST(NandTables, WinbondClearsEccActionsMacronixKeepsThem)
{
    wusb_def winbond = nand_job("Winbond", "W25N01GV", 128u << 20);
    // The same ECC-failure flag is set on both jobs, and only the first maker's fill clears it.
    winbond.put_u8(nand::verify_ecc_fail, 1);
    ASSERT_EQ(MXIC_Nand_To_Workdata(winbond), 0);
    EXPECT_EQ(winbond.u8(nand::verify_ecc_fail), 0);

    wusb_def macronix = nand_job("Macronix", "MX35LF1GE4AB", 128u << 20);
    macronix.put_u8(nand::verify_ecc_fail, 1);
    ASSERT_EQ(MXIC_Nand_To_Workdata(macronix), 0);
    EXPECT_EQ(macronix.u8(nand::verify_ecc_fail), 1);
}

// What selecting a device puts into the NAND area from its record.
void set_record_geometry(wusb_def& job, std::uint16_t page, std::uint16_t spare, std::uint32_t block)
{
    // These setters write the geometry fields that the fill keeps when it has no table row for the
    // part.
    job.set_nand_page_size(page);
    job.set_nand_spare_size(spare);
    job.set_nand_block_size(block);
}

TEST(NandTables, RefusedCasesChangeNothingOrKeepGeometry)
{
    wusb_def nor = nand_job("Macronix", "MX35LF1GE4AB", 1u << 20);
    // A NAND part name on a NOR chip type is refused.
    nor.set_chip_type(chip_spi_nor);
    // Both refusals return 1, and the whole job must compare equal to the copy taken before.
    const wusb_def nor_before = nor;
    EXPECT_EQ(MXIC_Nand_To_Workdata(nor), 1);
    EXPECT_EQ(nor, nor_before);

    wusb_def other = nand_job("GigaDevice", "GD5F1GQ4", 128u << 20);
    const wusb_def other_before = other;
    EXPECT_EQ(MXIC_Nand_To_Workdata(other), 1);
    EXPECT_EQ(other, other_before);

    // An unknown Winbond part keeps the previous geometry.
    wusb_def unknown = nand_job("Winbond", "W25N99ZZ", 128u << 20);
    set_record_geometry(unknown, 4096, 128, 262144);
    ASSERT_EQ(MXIC_Nand_To_Workdata(unknown), 0);
    EXPECT_EQ(unknown.u16(nand::spare_size), 128);
    // 128 MiB over the kept 262144-byte blocks gives 134217728 / 262144 = 512.
    EXPECT_EQ(unknown.u16(nand::last_block), 512);

    // ... and without any page size it is refused before the common fields.
    wusb_def blank = nand_job("Winbond", "W25N99ZZ", 128u << 20);
    // With no page size stored, the call returns 1 and auto_area stays 0, which shows the common
    // fields were never written.
    EXPECT_EQ(MXIC_Nand_To_Workdata(blank), 1);
    EXPECT_EQ(blank.u8(nand::auto_area), 0);
}

TEST(NandTables, MakersWithoutATableKeepTheGeometryOfTheirRecord)
{
    wusb_def job = nand_job("Kioxia", "TC58CVG2S0HRAIJ", 512u << 20);
    set_record_geometry(job, 4096, 256, 262144);
    // The record's own geometry is used: 536870912 / 262144 gives the 2048 in last_block and
    // block_count, and on_chip_ecc comes out as 1.
    ASSERT_EQ(MXIC_Nand_To_Workdata(job), 0);
    EXPECT_EQ(job.u16(nand::spare_size), 256);
    EXPECT_EQ(job.u16(nand::program_page_size), 4096);
    EXPECT_EQ(job.u16(nand::last_block), 2048);
    EXPECT_EQ(job.u16(nand::block_count), 2048);
    EXPECT_EQ(job.u8(nand::on_chip_ecc), 1);

    wusb_def odd_page = nand_job("Kioxia", "TC58CVG2S0HRAIJ", 512u << 20);
    set_record_geometry(odd_page, 512, 16, 16384);
    // A 512-byte page from the record is refused, again before auto_area is set.
    EXPECT_EQ(MXIC_Nand_To_Workdata(odd_page), 1);
    EXPECT_EQ(odd_page.u8(nand::auto_area), 0);
}

// Builds a decimal partition input. A true fourth field marks the three texts as hex, as in the
// refusal table below.
partition_input dec(const char* start, const char* last, const char* used) { return {start, last, used, false}; }

// Lists the partition start blocks in table order, which is sorted by start after each change.
std::vector<std::uint32_t> starts(const wusb_def& job)
{
    const partition_table table = load_partitions(job);
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < table.count; ++i)
        out.push_back(table.slots[i].start);
    return out;
}

TEST(Partitions, AddChecksInOrder)
{
    wusb_def job;
    // The first partition spans blocks 0 to 10 with 10 used, and the later cases are judged
    // against it.
    ASSERT_FALSE(add_partition(job, dec("0", "10", "10")));
    struct refusal_case {
        partition_input input;
        const char* message;
    };
    // The rows follow the order the checks run in. Empty fields come first. Next, start not below
    // last, with equal values refused too. Then too many used blocks, 11 for 20 to 30. Last,
    // overlap with 0 to 10.
    const refusal_case cases[] = {
        {dec("", "", ""), "Start blocks is NULL!"},
        {dec("1", "", ""), "last blocks is NULL!"},
        {dec("1", "2", ""), "used blocks is NULL!"},
        {dec("20", "20", "0"), "(Start block) cannot be greater than (last block)!"},
        {dec("20", "30", "11"), "(Used block) too much space!"},
        {dec("9", "20", "1"), "select blocks is repeated!"},
        {{"5", "0a", "1", true}, "select blocks is repeated!"},  // hex, lower case raised
    };
    for (const auto& c : cases) {
        const wusb_def before = job;
        EXPECT_EQ(add_partition(job, c.input), c.message);
        // Each refusal leaves the job unchanged.
        EXPECT_EQ(job, before);
    }
    // A start equal to the previous partition's last block is not counted as overlap.
    EXPECT_FALSE(add_partition(job, dec("10", "20", "10")));  // touching is fine
    EXPECT_EQ(starts(job), (std::vector<std::uint32_t>{0, 10}));
}

TEST(Partitions, SortedByStartAndANinthRefused)
{
    wusb_def job;
    // Added out of order, the three partitions are stored sorted by start.
    for (const char* start : {"30", "10", "20"})
        ASSERT_FALSE(add_partition(job, dec(start, std::to_string(std::stoi(start) + 5).c_str(), "1")));
    EXPECT_EQ(starts(job), (std::vector<std::uint32_t>{10, 20, 30}));
    // Five more partitions bring the table to eight, the maximum.
    for (int i = 4; i <= 8; ++i)
        ASSERT_FALSE(
            add_partition(job, dec(std::to_string(i * 100).c_str(), std::to_string(i * 100 + 1).c_str(), "0")));
    const wusb_def full = job;
    // Language 1 returns the refusal in Chinese. The language is reset before the comparison, so
    // only the partition data has to match.
    job.set_language(1);
    EXPECT_EQ(add_partition(job, dec("5000", "5001", "0")), "分区表已满(最多8个分区)!");
    job.set_language(0);
    EXPECT_EQ(job, full);
}

TEST(Partitions, EditExcludesItselfFromOverlap)
{
    wusb_def job;
    ASSERT_FALSE(add_partition(job, dec("0", "10", "5")));
    ASSERT_FALSE(add_partition(job, dec("10", "20", "5")));
    // Edit rows are numbered from 1. Row 1 is the partition at 0 to 10, and its new range 2 to 9
    // overlaps nothing.
    EXPECT_FALSE(edit_partition(job, 1, dec("2", "9", "7")));
    EXPECT_EQ(load_partitions(job).slots[0], (partition{2, 9, 7, 0}));
    // The range 2 to 11 runs into the partition at 10 to 20. It is not checked against the row
    // being edited, which is left out of the overlap test.
    EXPECT_EQ(edit_partition(job, 1, dec("2", "11", "1")), "select blocks is repeated!");
    // Row 0 means nothing is selected: the edit is ignored and reports no error.
    EXPECT_FALSE(edit_partition(job, 0, dec("50", "60", "1")));  // nothing selected
    EXPECT_EQ(starts(job), (std::vector<std::uint32_t>{2, 10}));
    // Moving the first row past the second re-sorts the table.
    EXPECT_FALSE(edit_partition(job, 1, dec("30", "40", "1")));
    EXPECT_EQ(starts(job), (std::vector<std::uint32_t>{10, 30}));
}

TEST(Partitions, DeleteRules)
{
    wusb_def job;
    for (const char* start : {"0", "10", "20"})
        ASSERT_FALSE(add_partition(job, dec(start, std::to_string(std::stoi(start) + 10).c_str(), "1")));
    // With more than one partition, row 0 selects nothing and the delete fails.
    EXPECT_FALSE(delete_partition(job, 0));  // several, none selected
    EXPECT_TRUE(delete_partition(job, 1));
    EXPECT_EQ(starts(job), (std::vector<std::uint32_t>{10, 20}));
    // The remaining slots shift down, and the freed last slot is reset to an empty partition.
    EXPECT_EQ(load_partitions(job).slots[2], partition{});
    EXPECT_TRUE(delete_partition(job, 2));
    // When only one partition is left, row 0 still deletes it.
    EXPECT_TRUE(delete_partition(job, 0));  // the only one goes unselected
    EXPECT_EQ(load_partitions(job).count, 0u);
    EXPECT_FALSE(delete_partition(job, 1));
}

TEST(Partitions, GridRowsAndSelection)
{
    wusb_def job;
    ASSERT_FALSE(add_partition(job, dec("10", "2048", "100")));
    // The cells are the row number from 1, then start, last and used in decimal with four-digit
    // hex (2048 is 0x0800), and an empty fifth cell.
    EXPECT_EQ(partition_row_cells(job, 0),
              (std::array<std::string, 5>{"0", "10(0x000A)", "2048(0x0800)", "100(0x0064)", ""}));
    EXPECT_EQ(partition_row_cells(job, 1), (std::array<std::string, 5>{}));
    // The selection for a grid row is its 1-based number when that row holds a partition, and 0
    // otherwise.
    EXPECT_EQ(partition_row_selection(job, 0), 1u);
    EXPECT_EQ(partition_row_selection(job, 1), 0u);

    job.put_u32(576, 1000);  // a stored count beyond the table is bounded
    EXPECT_EQ(load_partitions(job).count, max_partitions);
}

// Gives each test its own folder under the test temp directory and an empty job. SetUp creates the
// folder, and TearDown removes it with its files.
class PartitionFiles : public ::testing::Test {
protected:
    std::filesystem::path file(const std::string& name) { return dir / name; }

    void write(const std::filesystem::path& path, std::size_t size, std::uint8_t fill = 0x01)
    {
        // Writes `size` copies of `fill`, so every 4-byte field read back is that byte repeated.
        std::ofstream(path, std::ios::binary) << std::string(size, static_cast<char>(fill));
    }

    // One folder per test: ctest runs the tests of this suite side by side.
    std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) /
        ("partition_files_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    wusb_def job;

    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(PartitionFiles, SaveWritesSixteenBytesPerPartition)
{
    // Saving with no partitions is refused before the path is looked at, and an empty path is
    // refused next.
    EXPECT_EQ(save_partition_file(job, file("p.bin")).text, "Not partition Files!");
    ASSERT_FALSE(add_partition(job, dec("0", "10", "5")));
    ASSERT_FALSE(add_partition(job, dec("10", "20", "5")));
    EXPECT_EQ(save_partition_file(job, {}).text, "Not select Files!");
    EXPECT_EQ(save_partition_file(job, file("p.bin")), (log_line{log_colour::ok, "Save partition Files = OK!"}));

    std::ifstream in(file("p.bin"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Two partitions give 32 bytes, 16 per record, and each record ends in four 0xFF bytes.
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(bytes.substr(12, 4), std::string(4, '\xFF'));
    EXPECT_EQ(bytes.substr(28, 4), std::string(4, '\xFF'));
    // The second record starts at byte 16, and its start value 10 is stored low byte first.
    EXPECT_EQ(bytes[16], 10);

    // A path inside a folder that does not exist fails with the ng colour.
    EXPECT_EQ(save_partition_file(job, dir / "missing" / "p.bin").colour, log_colour::ng);

    wusb_def reopened;
    EXPECT_FALSE(open_partition_file(reopened, file("p.bin")));
    EXPECT_EQ(load_partitions(reopened).count, 2u);
    // Reading the file back restores the slot with 0xFFFFFFFF in its fourth field.
    EXPECT_EQ(load_partitions(reopened).slots[1], (partition{10, 20, 5, 0xFFFFFFFF}));
}

TEST_F(PartitionFiles, OpenTakesWholeRecordsAndRefusesLongFiles)
{
    write(file("40.bin"), 40);
    // 40 bytes hold two whole 16-byte records and the last 8 bytes are ignored. Each field reads
    // 0x01010101 from the fill byte.
    EXPECT_FALSE(open_partition_file(job, file("40.bin")));
    EXPECT_EQ(load_partitions(job).count, 2u);
    EXPECT_EQ(load_partitions(job).slots[0].start, 0x01010101u);

    // Files over 128 bytes are refused whatever their size, and the table loaded before is
    // emptied.
    for (const std::size_t size : {std::size_t{129}, std::size_t{5000}}) {
        write(file("long.bin"), size);
        const auto message = open_partition_file(job, file("long.bin"));
        ASSERT_TRUE(message);
        EXPECT_EQ(message->text, "partition >128 byte!");
        EXPECT_EQ(load_partitions(job).count, 0u);
    }

    // An empty file and a missing one give the same message.
    write(file("empty.bin"), 0);
    EXPECT_EQ(open_partition_file(job, file("empty.bin"))->text, "Not select Files!");
    EXPECT_EQ(open_partition_file(job, file("none.bin"))->text, "Not select Files!");
}

TEST(NandOptions, ViewFollowsTheJobBlock)
{
    wusb_def job = nand_job("Winbond", "W25N01GV", 128u << 20);
    // The view reads what the fill wrote, so the fill runs first.
    ASSERT_EQ(MXIC_Nand_To_Workdata(job), 0);
    nand_options_view view = nand_options(job);
    // Page 2048 is shown with its KB size and the marker location as 800H, which is 2048 in hex.
    // 128 MiB over 128 KiB blocks gives a last block of 1024.
    EXPECT_EQ(view.page_size_text, "2048(2KB)");
    EXPECT_EQ(view.marker_location_text, "800H");
    EXPECT_EQ(view.spare_text, "64 Byte");
    EXPECT_EQ(view.block_text, "131072(128KByte)");
    EXPECT_EQ(view.ecc, nand_ecc_choice::enable);
    EXPECT_EQ(view.last_block, "1024");
    EXPECT_FALSE(view.block_area_enabled);
    EXPECT_FALSE(view.partition_mode);

    // Switching to partition mode, turning ECC off and adding a partition enables Edit and Delete.
    toggle_nand_mode(job);
    toggle_nand_ecc(job);
    ASSERT_FALSE(add_partition(job, dec("0", "1", "1")));
    view = nand_options(job);
    EXPECT_TRUE(view.partition_mode);
    EXPECT_TRUE(view.edit_delete_enabled);
    EXPECT_EQ(view.ecc, nand_ecc_choice::disable);

    // An ECC value of 2 shows as no choice, and a program page of 512 is shown as an error with
    // its number.
    job.put_u8(nand::on_chip_ecc, 2);
    job.put_u16(nand::program_page_size, 512);
    view = nand_options(job);
    EXPECT_EQ(view.ecc, nand_ecc_choice::none);
    EXPECT_EQ(view.page_size_text, "error : 512");
}

}  // namespace
}  // namespace vnt
