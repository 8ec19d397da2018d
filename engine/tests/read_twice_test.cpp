// Read Chip with "read twice and compare" over a chip that reads unstably.
#include <algorithm>
#include <random>

#include "core/hex_text.h"
#include "engine/read_twice.h"
#include "sim_fixture.h"

namespace vnt::test {
namespace {

// Programs a 1 MiB chip with pseudo-random bytes from a fixed seed and keeps a copy in image_. It
// then zeroes the buffer so that a read has to refill it.
class ReadTwice : public engine_test {
protected:
    void SetUp() override
    {
        engine_test::SetUp();
        sim().set("chip", "nor:size=1M,id=EF4014");
        use_chip(chip_spi_nor, 1u << 20);
        std::mt19937 gen(5);
        std::generate_n(UserBuff.begin(), 1u << 20, [&] { return static_cast<std::uint8_t>(gen()); });
        image_.assign(UserBuff.begin(), UserBuff.begin() + (1 << 20));
        ASSERT_EQ(run(cmd_erase), 0u);
        ASSERT_EQ(run(cmd_program), 0u);
        std::fill_n(UserBuff.begin(), 1u << 20, std::uint8_t{0});
    }
    // Read twice is switched off here so the setting does not carry into later tests.
    void TearDown() override
    {
        set_read_twice(false);
        engine_test::TearDown();
    }

    std::vector<std::uint8_t> image_;
};

TEST_F(ReadTwice, StableChipPassesAndFillsTheBuffer)
{
    set_read_twice(true);
    start_trace();
    EXPECT_EQ(run(cmd_read), 0u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Read chip Start..", "Read chip OK!"}));
    EXPECT_TRUE(std::equal(image_.begin(), image_.end(), UserBuff.begin()));
    // Group-1 headers with object 4 are block reads. 1 MiB in 32 KiB blocks is 32 blocks, read
    // once in each of the two passes.
    const auto reads = std::ranges::count(object_commands(traced_headers()), std::uint8_t{4});
    EXPECT_EQ(reads, 2 * 32) << "every block read in both passes";
}

TEST_F(ReadTwice, UnstableReadFailsNamingTheFirstDifferingBlockAndTheCount)
{
    // About one flip in 50 KiB: a few in each pass, in different blocks.
    sim().set("faults", "flip rate=0.00002 seed=3");
    set_read_twice(false);
    // A single pass returns success even though some bytes came back flipped.
    EXPECT_EQ(run(cmd_read), 0u) << "a single read cannot tell";
    EXPECT_FALSE(std::equal(image_.begin(), image_.end(), UserBuff.begin()));

    set_read_twice(true);
    EXPECT_EQ(run(cmd_read), static_cast<std::uint32_t>(reads_differ_result));
    const auto m = messages();
    // The messages are: start, fail, "The two reads differ", the first differing block's range,
    // and the count of differing blocks.
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[1], "Read chip Fail!");
    EXPECT_EQ(m[2], "The two reads differ");
    ASSERT_TRUE(m[3].starts_with("First 0x")) << m[3];
    const auto first = static_cast<std::uint32_t>(std::stoul(m[3].substr(8, 8), nullptr, 16));
    // The range spans one 32 KiB block: a first of 0x00018000 prints as "First
    // 0x00018000-0x0001FFFF".
    EXPECT_EQ(m[3], "First 0x" + m[3].substr(8, 8) + "-0x" + decToHex1b(first + 0x7FFF, 8));
    EXPECT_EQ(first % 0x8000, 0u);
    // The count follows ": " and lies between 1 and the chip's 32 blocks.
    const int differing = std::stoi(m[4].substr(m[4].find(": ") + 2));
    EXPECT_GE(differing, 1);
    EXPECT_LE(differing, 32);
    for (std::uint32_t i = 1; i < msglist.count(); ++i)
        EXPECT_EQ(msglist.entry(i).kind, 1);
}

}  // namespace
}  // namespace vnt::test
