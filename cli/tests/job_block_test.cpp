// The job block the programmer receives after a chip is chosen, read from
// the simulator's wire trace.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace vnt::cli::test {
namespace {

struct family_case {
    const char* chip;
    std::uint32_t size;
    std::array<std::uint8_t, 4> areas;  // 92 registers, 93 security registers, 94 flash, 95 SPI width
    std::array<std::uint8_t, 5> steps;  // 325..329 erase, blank, program, verify, write configuration
    std::uint8_t secreg_on;             // 177
    std::uint8_t check_id;              // 83
};

class JobBlockOnTheWire : public sim_test, public ::testing::WithParamInterface<family_case> {};

TEST_P(JobBlockOnTheWire, FollowsTheChipsAvailabilityAndProgrammingArea)
{
    const auto& c = GetParam();
    sim().set("chip", c.chip);
    sim().set("trace", file("trace.txt").string());
    // A chip with registers chosen before, so nothing of it may leak.
    ASSERT_EQ(cli({"--device", "W25Q64JV", "devices", "W25Q64JV"}).status, 0);
    sim_cli({"--device", c.chip, "read-pins"});
    sim().set("trace", "");

    const auto block = last_job_block(file("trace.txt"));
    ASSERT_EQ(block.size(), 2048u);
    EXPECT_EQ((std::array{block[92], block[93], block[94], block[95]}), c.areas);
    EXPECT_EQ((std::array{block[325], block[326], block[327], block[328], block[329]}), c.steps);
    EXPECT_EQ(block[177], c.secreg_on);
    EXPECT_EQ(block[83], c.check_id);
    EXPECT_EQ(block[188], 0xA8);
    EXPECT_EQ(block[189], 0x21);
    // The buffer checksum of the blank image travels with the job.
    const auto flash_sum = static_cast<std::uint32_t>(0xFFull * c.size);
    EXPECT_EQ(block[68] | block[69] << 8 | block[70] << 16 | static_cast<std::uint32_t>(block[71]) << 24, flash_sum);
}

INSTANTIATE_TEST_SUITE_P(Families, JobBlockOnTheWire,
                         ::testing::Values(family_case{"W25Q64JV", 8u << 20, {0, 1, 1, 0}, {1, 0, 1, 1, 0}, 1, 1},
                                           family_case{"W25N01GV", 128u << 20, {0, 0, 1, 0}, {1, 0, 1, 1, 0}, 0, 1},
                                           family_case{"24C02", 256, {0, 0, 1, 0}, {0, 0, 1, 1, 0}, 0, 0},
                                           family_case{"AT93C46 X8", 128, {0, 0, 1, 0}, {1, 0, 1, 1, 0}, 0, 0}),
                         [](const auto& test) {
                             std::string name = test.param.chip;
                             std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
                             return name;
                         });

}  // namespace
}  // namespace vnt::cli::test
