// SPI NAND chips with factory bad blocks and bit errors, end to end: the
// programmer places the image on good blocks and reads through the ECC; the
// software sees only refusals, and names the block they hit.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/verify_extent.h"
#include "features/nand_tables.h"
#include "features/partition_table.h"
#include "sim_fixture.h"

namespace vnt::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t chip_size = 16u << 20;  // 128 blocks of 128 KiB, 2 KiB pages
constexpr std::uint32_t nand_block = 131072;
// 4 MiB is 32 blocks; with bad blocks 3 and 7 the image ends in chip block 33.
constexpr std::uint32_t image_size = 4u << 20;

class NandBlocks : public engine_test {
protected:
    void SetUp() override
    {
        engine_test::SetUp();
        sim().set("chip", "nand:size=16M,id=EFAA21");
        use_chip(chip_spi_nand, chip_size);
        // The last block is 16 MiB / 128 KiB = 128.
        wusb.put_u16(nand::page_size, 2048);
        wusb.put_u32(nand::block_size, nand_block);
        wusb.put_u16(nand::last_block, chip_size / nand_block);
        wusb.put_u8(nand::ignore_invalid, 1);
        wusb.put_u8(nand::mark_invalid, 1);
        std::mt19937 gen(11);
        std::generate_n(UserBuff.begin(), image_size, [&] { return static_cast<std::uint8_t>(gen()); });
        // image_ is taken before any command can overwrite UserBuff.
        image_.assign(UserBuff.begin(), UserBuff.begin() + image_size);
        // Program and verify are limited to the 4 MiB image, not the whole chip.
        wusb.set_prog_len(image_size);
        set_verify_extent(image_size);
    }

    void TearDown() override
    {
        // The verify extent is cleared, and the simulator stops keeping state before its folder is
        // removed.
        set_verify_extent(std::nullopt);
        sim().set("state", "");
        fs::remove_all(state_);
        engine_test::TearDown();
    }

    // The 64 KiB pages of the chip the simulator keeps because they hold data.
    std::vector<std::vector<std::uint8_t>> chip_pages()
    {
        sim().set("state", "");  // saves everything
        std::vector<std::vector<std::uint8_t>> pages(chip_size / 65536);
        // Files in each chip- folder are named by their page index in hex; pages with no file stay
        // empty. at() throws on an index past the 256 pages.
        for (const auto& folder : fs::directory_iterator(state_))
            if (folder.is_directory() && folder.path().filename().string().starts_with("chip-"))
                for (const auto& file : fs::directory_iterator(folder)) {
                    std::ifstream in(file.path(), std::ios::binary);
                    pages.at(std::stoul(file.path().stem().string(), nullptr, 16))
                        .assign(std::istreambuf_iterator<char>(in), {});
                }
        return pages;
    }

    std::vector<std::string> last_lines(std::size_t n) const
    {
        const auto m = messages();
        // Returns at most n lines, and fewer if the log is shorter.
        return {m.end() - static_cast<std::ptrdiff_t>(std::min(n, m.size())), m.end()};
    }

    // The process id in the folder name keeps separate test processes apart.
    const fs::path state_ = fs::temp_directory_path() / ("vnt_nand_state_" + std::to_string(::getpid()));
    std::vector<std::uint8_t> image_;
};

TEST_F(NandBlocks, SkipIbProgramsAroundTheBadBlocksAndReadsBackEqual)
{
    sim().set("state", state_.string());
    sim().set("bad-blocks", "3,7");
    EXPECT_EQ(run(cmd_erase), 0u);
    EXPECT_EQ(run(cmd_program), 0u);
    EXPECT_EQ(run(cmd_verify), 0u) << messages().back();
    // The buffer is zeroed so that the comparison below sees only what the read delivered.
    std::fill_n(UserBuff.begin(), chip_size, std::uint8_t{0});
    EXPECT_EQ(run(cmd_read), 0u);
    EXPECT_TRUE(std::equal(image_.begin(), image_.end(), UserBuff.begin()));

    // On the chip: image blocks 0-2 in blocks 0-2, 3-5 in 4-6, 6 on in 8 on;
    // blocks 3 and 7 hold nothing.
    const auto pages = chip_pages();
    const auto chip_block = [&](std::uint32_t b) {
        std::vector<std::uint8_t> bytes = pages[2 * b];
        bytes.insert(bytes.end(), pages[2 * b + 1].begin(), pages[2 * b + 1].end());
        return bytes;
    };
    const auto image_block = [&](std::uint32_t b) {
        return std::vector<std::uint8_t>(image_.begin() + b * nand_block, image_.begin() + (b + 1) * nand_block);
    };
    EXPECT_TRUE(chip_block(3).empty());
    EXPECT_TRUE(chip_block(7).empty());
    EXPECT_EQ(chip_block(2), image_block(2));
    EXPECT_EQ(chip_block(4), image_block(3));
    EXPECT_EQ(chip_block(8), image_block(6));
    // Every image block is shifted by the number of bad blocks before it, so the last image block,
    // 31, lands in chip block 33.
    EXPECT_EQ(chip_block(33), image_block(31));
}

TEST_F(NandBlocks, PartitionOutOfGoodBlocksFailsNamingTheBlock)
{
    sim().set("bad-blocks", "3,7");
    partition_table table;
    table.slots[0] = {0, 4, 4, 0};  // block 3 is bad: three good blocks for four
    table.slots[1] = {4, 32, 28, 0};
    table.count = 2;
    store_partitions(wusb, table);
    wusb.put_u8(nand::bad_block_mode, 1);
    EXPECT_EQ(run(cmd_erase), 0u);
    EXPECT_NE(run(cmd_program), 0u);
    // Block 3 starts at 3 × 128 KiB = 0x60000, which is page 0x60000 / 2048 = 192. The failing
    // range named in the log is 32 KiB, pages 192 to 207.
    EXPECT_EQ(last_lines(4), (std::vector<std::string>{"Program Fail!", "Block 0x00060000-0x00067FFF",
                                                       "NAND pages 192-207", "Likely cause: bad block or ECC"}));
}

TEST_F(NandBlocks, EccFailureOnReadFollowsByte431)
{
    struct ecc_case {
        std::uint32_t bits;
        std::uint8_t read_action;
        bool passes;
        std::string note;
    };
    // Page 640 is the first page of block 10; the chip corrects 4 bits a page.
    const ecc_case cases[] = {
        {2, 1, true, "ECC page 640 bits 2 corrected"},
        {8, 0, true, "ECC page 640 bits 8 uncorrected"},
        {8, 1, false, "ECC page 640 bits 8 refused"},
    };
    // Page 640 lies at 640 × 2048 = 0x140000, the start of block 10 at 64 pages a block.
    ASSERT_EQ(run(cmd_program), 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        sim().set("faults", "ecc page=640 bits=" + std::to_string(c.bits));
        wusb.put_u8(nand::read_ecc_fail, c.read_action);
        start_trace();
        // Eight bits pass with read action 0, but the data then differs from the image, as the
        // check below expects for more than 4 bits.
        EXPECT_EQ(run(cmd_read) == 0, c.passes);
        EXPECT_EQ(traced_notes(), std::vector<std::string>{c.note});
        if (!c.passes)
            EXPECT_EQ(last_lines(4),
                      (std::vector<std::string>{"Read chip Fail!", "Block 0x00140000-0x00147FFF", "NAND pages 640-655",
                                                "Likely cause: bad block or ECC"}));
        else
            EXPECT_EQ(std::equal(image_.begin(), image_.end(), UserBuff.begin()), c.bits <= 4);
    }
    set_job_language(1);
    // The last case's fault (8 bits) and its read action 1 are still set, so the read fails again
    // and the same lines are checked in the second language.
    EXPECT_NE(run(cmd_read), 0u);
    EXPECT_EQ(last_lines(3),
              (std::vector<std::string>{"数据块 0x00140000-0x00147FFF", "NAND 页 640-655", "可能原因：坏块或ECC错误"}));
}

}  // namespace
}  // namespace vnt::test
