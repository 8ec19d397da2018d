/*
 * Starts the tool as a separate process on the simulator with realistic timing, so programming a
 * whole image lasts long enough to act on it midway. One test sends a signal after "Program
 * Start.." and expects the matching exit status, an "interrupted" line and no success line. The
 * other keeps that first process programming while a second run, sharing its state folder, tries
 * the programmer and must be told it is busy.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "tool_process.h"

namespace vnt::cli::test {
namespace {

// 8388608 + 768 = 8389376 bytes.
constexpr std::size_t image_bytes = (8u << 20) + 768;  // W25Q64JV with its security registers

using Interrupt = data_copy_test;
using SharedProgrammer = sim_test;

TEST_F(Interrupt, SigintOrSigtermDuringALongProgramStopsCleanly)
{
    write_file(file("image.bin"), std::vector<std::uint8_t>(image_bytes, 0x5A));
    ::setenv("VNT561_SIM_TIMING", "realistic-hs", 1);
    // 130 and 143 are 128 plus the signal number, the usual exit status of a process ended by that
    // signal.
    const struct {
        int signal;
        int status;
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (const auto& c : cases) {
        tool_process tool({"--app-dir", app_dir().string(), "--sim", "program", file("image.bin").string()});
        ASSERT_TRUE(tool.wait_for_output("Program Start..", std::chrono::seconds(30))) << tool.output();
        tool.signal(c.signal);
        // Stopping does not wait for the program to run its course.
        EXPECT_EQ(tool.wait_exit(std::chrono::seconds(10)), c.status) << tool.output();
        EXPECT_TRUE(contains(tool.output(), "vnt561-cli: interrupted\n")) << tool.output();
        EXPECT_FALSE(contains(tool.output(), "Program OK!")) << tool.output();
    }
    ::unsetenv("VNT561_SIM_TIMING");
}

TEST_F(SharedProgrammer, ASecondProcessIsToldTheProgrammerIsBusy)
{
    write_file(file("image.bin"), std::vector<std::uint8_t>(image_bytes, 0x5A));
    const auto state = file("state");
    fs::create_directories(state);
    ::setenv("VNT561_SIM_TIMING", "realistic-hs", 1);
    ::setenv("VNT561_SIM_STATE", state.c_str(), 1);
    // The environment is set just around this start so the child inherits it, then cleared so the
    // second run gets its state only through sim().set.
    tool_process first({"--app-dir", app_dir().string(), "--sim", "program", file("image.bin").string()});
    ::unsetenv("VNT561_SIM_TIMING");
    ::unsetenv("VNT561_SIM_STATE");
    ASSERT_TRUE(first.wait_for_output("Program Start..", std::chrono::seconds(30))) << first.output();

    sim().set("state", state.string());
    const auto second = sim_cli({"erase"});
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(contains(second.out + second.err, "Cause: busy programmer, claimed by another program\n"))
        << second.out << second.err;
    EXPECT_TRUE(contains(second.err, "no programmer answered\n")) << second.err;
    EXPECT_FALSE(contains(second.out, "Erase OK!")) << second.out;
    sim().set("state", "");

    // The first process is still programming at this point and must be stopped; it ends with 130
    // like any run interrupted by SIGINT.
    first.signal(SIGINT);
    EXPECT_EQ(first.wait_exit(std::chrono::seconds(10)), 130) << first.output();
}

}  // namespace
}  // namespace vnt::cli::test
