// A write-protected W25Q64JV on the command line: the run stops with the
// reason, or --unprotect clears the protection for the run.
#include <gtest/gtest.h>

#include "cli_fixture.h"
#include "core/globals.h"

namespace vnt::cli::test {
namespace {

constexpr std::size_t image_bytes = (8u << 20) + 768;  // W25Q64JV and its security registers

using WriteProtectedChip = sim_test;

TEST_F(WriteProtectedChip, AutoStopsWithTheReasonAndUnprotectProgramsAndVerifies)
{
    write_file(file("image.bin"), random_bytes(image_bytes, 26));
    sim().set("regs", "7C 02 60");  // SEC, TB, BP2..BP0: the whole chip

    auto r = sim_cli({"--device", "W25Q64JV", "auto", file("image.bin").string()});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "The chip is write-protected:")) << r.out;
    EXPECT_TRUE(contains(r.out, "000000-7FFFFF")) << r.out;
    EXPECT_TRUE(contains(r.out, "--unprotect")) << r.out;
    EXPECT_FALSE(contains(r.out, "Erase OK!")) << r.out;

    r = sim_cli({"--lang", "zh", "auto", file("image.bin").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.out, "芯片写保护")) << r.out;

    r = sim_cli({"--lang", "en", "--unprotect", "auto", file("image.bin").string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const char* line : {"60,02,60\n", "Erase OK!\n", "Program OK!\n", "Verify OK!\n"})
        EXPECT_TRUE(contains(r.out, line)) << line << " in\n" << r.out;
    EXPECT_EQ(wusb.cfg_bytes()[0], 0x00) << "the job's register values are the operator's";
    EXPECT_EQ(sim_cli({"verify", file("image.bin").string()}).status, 0);
}

}  // namespace
}  // namespace vnt::cli::test
