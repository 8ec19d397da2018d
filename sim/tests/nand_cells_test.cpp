// An SPI NAND chip with factory bad blocks and bit errors, as the programmer
// handles it: image blocks placed on good blocks, erase rules, on-chip ECC;
// and the random bit flips of an unstable read.
#include <gtest/gtest.h>

#include <unistd.h>
#include <bit>
#include <filesystem>
#include <fstream>

#include "core/wusb.h"
#include "features/nand_tables.h"
#include "features/partition_table.h"
#include "sim/tests/sim_host.h"

namespace vnt::sim::test {
namespace {

constexpr std::uint32_t nand_block = 131072;
constexpr std::uint32_t chip_blocks = 64;
constexpr std::uint32_t host_block = 32768;

// 8 MiB, 64 blocks, 4 bits of ECC per page; blocks 3 and 7 bad.
class NandCells : public ::testing::Test {
protected:
    NandCells() : host("nand:size=8M,id=EFAA21,ecc=4")
    {
        EXPECT_TRUE(host.sim.configure("bad-blocks", "3,7"));
        job.set_chip_type(chip_spi_nand);
        job.set_chip_size(chip_blocks * nand_block);
        job.put_u16(nand::page_size, 2048);
        job.put_u32(nand::block_size, nand_block);
        job.put_u16(nand::last_block, chip_blocks);
        job.put_u8(nand::ignore_invalid, 1);
    }

    void start()
    {
        host.download_job(job.bytes());
        host.open_chip();
    }

    // The first host block of image block `b`, filled with b + 1.
    bool write_image_block(std::uint32_t b)
    {
        const bytes data(host_block, static_cast<std::uint8_t>(b + 1));
        return is_pass(host.write_block(b * nand_block, data, chip_blocks * nand_block));
    }

    // The first byte of chip block `b`, as the cells hold it.
    std::uint8_t cell(std::uint32_t b)
    {
        std::uint8_t v = 0;
        host.sim.socket()->read(b * nand_block, std::span(&v, 1));
        return v;
    }

    sim_host host;
    wusb_def job;
};

TEST_F(NandCells, SkipModePlacesImageBlocksOnTheGoodBlocksInOrder)
{
    start();
    for (std::uint32_t b = 0; b < 8; ++b)
        ASSERT_TRUE(write_image_block(b)) << b;
    // Image blocks 0-2 on chip blocks 0-2, 3-5 on 4-6, 6-7 on 8-9; the bad blocks untouched.
    const std::vector<std::uint8_t> chip{cell(0), cell(1), cell(2), cell(3), cell(4),
                                         cell(5), cell(6), cell(7), cell(8), cell(9)};
    EXPECT_EQ(chip, (std::vector<std::uint8_t>{1, 2, 3, 0xFF, 4, 5, 6, 0xFF, 7, 8}));
    EXPECT_EQ(host.sim.socket()->bad_blocks(), (std::set<std::uint32_t>{3, 7}));
    for (std::uint32_t b = 0; b < 8; ++b)
        EXPECT_EQ(host.read_block(b * nand_block, chip_blocks * nand_block),
                  bytes(host_block, static_cast<std::uint8_t>(b + 1)))
            << b;
    // 62 good blocks: image blocks 62 and 63 have none.
    EXPECT_TRUE(write_image_block(61));
    EXPECT_FALSE(write_image_block(62));
    EXPECT_EQ(host.read_block(63 * nand_block, chip_blocks * nand_block), bytes(host_block, 0xFF));
}

TEST_F(NandCells, PartitionShortOfGoodBlocksRefusesTheWrite)
{
    partition_table table;
    table.slots[0] = {0, 4, 4, 0};   // blocks 0-3: block 3 is bad, three good blocks for four
    table.slots[1] = {8, 12, 2, 0};  // blocks 8-11: image blocks 8 and 9
    table.count = 2;
    store_partitions(job, table);
    job.put_u8(nand::bad_block_mode, 1);
    start();
    EXPECT_TRUE(write_image_block(2));
    EXPECT_FALSE(write_image_block(3));
    EXPECT_TRUE(write_image_block(9));
    EXPECT_EQ(cell(9), 10);
    EXPECT_FALSE(write_image_block(10));  // beyond the partition's used blocks
    EXPECT_FALSE(write_image_block(5));   // in no partition
    EXPECT_EQ(host.read_block(5 * nand_block, chip_blocks * nand_block), bytes(host_block, 0xFF));
}

TEST_F(NandCells, EraseOfABadBlockFailsUnlessTheJobPassesItByOrMarksIt)
{
    struct erase_case {
        std::uint8_t ignore, mark;
        bool passes;
    };
    for (const auto& c : {erase_case{1, 0, true}, erase_case{0, 1, true}, erase_case{0, 0, false}}) {
        job.put_u8(nand::ignore_invalid, c.ignore);
        job.put_u8(nand::mark_invalid, c.mark);
        start();
        EXPECT_EQ(is_pass(host.chip_command(3)), c.passes) << int(c.ignore) << int(c.mark);
        EXPECT_EQ(host.sim.socket()->bad_blocks(), (std::set<std::uint32_t>{3, 7}));
    }
}

TEST_F(NandCells, EccCorrectsWithinItsStrengthAndAppliesTheReadActionAbove)
{
    const auto trace = std::filesystem::temp_directory_path() / ("vnt561sim-ecc-" + std::to_string(::getpid()));
    ASSERT_TRUE(host.sim.configure("trace", trace.string()));
    // Page 64 is the first page of chip block 1, page 130 the third of chip block 2.
    ASSERT_TRUE(host.sim.configure("faults", "ecc page=64 bits=4; ecc page=130 bits=5"));
    for (const int action : {0, 1}) {
        job.put_u8(nand::read_ecc_fail, static_cast<std::uint8_t>(action));
        start();
        EXPECT_EQ(host.read_block(1 * nand_block, chip_blocks * nand_block), bytes(host_block, 0xFF));
        const bytes page_130 = host.read_block(2 * nand_block, chip_blocks * nand_block);
        if (action == 0) {
            ASSERT_EQ(page_130.size(), host_block);
            int flipped = 0;
            for (std::uint8_t b : page_130)
                flipped += std::popcount(static_cast<std::uint8_t>(~b));
            EXPECT_EQ(flipped, 5);
        } else {
            EXPECT_TRUE(page_130.empty()) << "refused: no data phase";
        }
    }
    ASSERT_TRUE(host.sim.configure("trace", ""));
    std::ifstream in(trace);
    std::vector<std::string> notes;
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("NOTE "))
            notes.push_back(line.substr(5));
    std::filesystem::remove(trace);
    EXPECT_EQ(notes, (std::vector<std::string>{"ECC page 64 bits 4 corrected", "ECC page 130 bits 5 uncorrected",
                                               "ECC page 64 bits 4 corrected", "ECC page 130 bits 5 refused"}));
}

TEST(BadBlockSetting, TakesBlocksOfTheNandChipInTheSocketOnly)
{
    sim_host nand("nand:size=8M,id=EFAA21");
    EXPECT_TRUE(nand.sim.configure("bad-blocks", "0x3, 63"));
    EXPECT_EQ(nand.sim.socket()->bad_blocks(), (std::set<std::uint32_t>{3, 63}));
    for (const char* wrong : {"64", "3,x", "3,,7"})
        EXPECT_FALSE(nand.sim.configure("bad-blocks", wrong)) << wrong;
    EXPECT_EQ(nand.sim.socket()->bad_blocks(), (std::set<std::uint32_t>{3, 63})) << "a refused value changes nothing";
    EXPECT_TRUE(nand.sim.configure("bad-blocks", ""));
    EXPECT_TRUE(nand.sim.socket()->bad_blocks().empty());
    sim_host nor;
    EXPECT_FALSE(nor.sim.configure("bad-blocks", "3"));
}

TEST(RandomFlips, EachReadFlipsAnewAndASeedRepeatsTheRun)
{
    const auto two_reads = [](const std::string& faults) {
        sim_host host;
        EXPECT_TRUE(host.sim.configure("faults", faults));
        host.open_chip();
        return std::pair{host.read_block(0, 8u << 20), host.read_block(0, 8u << 20)};
    };
    const auto [first, second] = two_reads("flip rate=0.01 seed=7");
    EXPECT_NE(first, bytes(host_block, 0xFF));
    EXPECT_NE(first, second);
    EXPECT_EQ(two_reads("flip rate=0.01 seed=7"), std::pair(first, second));
    // Rate 1: every byte read has exactly one bit flipped.
    const auto all = two_reads("flip rate=1").first;
    EXPECT_TRUE(std::all_of(all.begin(), all.end(),
                            [](std::uint8_t b) { return std::popcount(static_cast<std::uint8_t>(~b)) == 1; }));
}

}  // namespace
}  // namespace vnt::sim::test
