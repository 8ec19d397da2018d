// Mass production on the command line: chips taken out and put in as the
// simulator's scheduled empty socket says, counted and logged one by one.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "tool_process.h"

namespace vnt::cli::test {
namespace {

using MassProduction = sim_test;

// The job blocks sent in a trace: headers "TxCmd" of group 15, the job download.
std::size_t job_downloads(const fs::path& trace)
{
    std::ifstream in(trace);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.starts_with("OUT 01 40 5478436D64000F") ? 1 : 0;
    return count;
}

TEST_F(MassProduction, EachChipPutInGetsOneRunAndTheRunEndsAtItsCountOfGoodChips)
{
    write_file(file("image.bin"), random_bytes(0x20000, 7));
    // Pin tests 1, 3, 4 and 7 find the socket empty: the first chip comes at
    // the second and is taken out at once, the next comes at the fifth and
    // stays a while, the last comes at the eighth. The first chip's erase is
    // refused.
    sim().set("faults",
              "no-chip on=pins nth=1 count=1; no-chip on=pins nth=3 count=2; no-chip on=pins nth=7 count=1; "
              "refuse on=erase");
    sim().set("trace", file("trace.txt").string());
    const auto r = sim_cli({"--device", "W25Q64JV", "--pin-check", "off", "--json", "--mass", "--count", "2", "auto",
                            file("image.bin").string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;

    std::vector<nlohmann::json> chips;
    nlohmann::json last;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        ASSERT_TRUE(nlohmann::json::accept(line)) << line;
        last = nlohmann::json::parse(line);
        if (last["event"] == "chip")
            chips.push_back(last);
    }
    ASSERT_EQ(chips.size(), 3u) << r.out;
    EXPECT_EQ(chips[0]["ok"], false);
    EXPECT_NE(chips[0]["reason"], "") << "a bad chip says why";
    EXPECT_EQ(chips[2]["ok"], true);
    EXPECT_EQ(chips[2]["reason"], "");
    EXPECT_EQ(chips[2]["good"], 2);
    EXPECT_EQ(chips[2]["bad"], 1);
    EXPECT_EQ(last["event"], "result");
    EXPECT_EQ(last["ok"], true);
    EXPECT_TRUE(contains(r.err, "Please Insert The chip!")) << r.err;
    EXPECT_TRUE(contains(r.err, "Please Remove The chip!")) << r.err;

    sim().set("trace", "");
    EXPECT_EQ(job_downloads(file("trace.txt")), 1u) << "the programmer steps serial numbers from chip to chip";
    std::size_t logged = 0;
    for (const auto& entry : fs::directory_iterator(app_dir() / "production-log")) {
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            logged += line.starts_with("time,") ? 0 : 1;
    }
    EXPECT_EQ(logged, 3u);
}

TEST_F(MassProduction, WithoutACountItWaitsForChipsUntilInterrupted)
{
    write_file(file("image.bin"), random_bytes(0x1000, 8));
    ::setenv("VNT561_SIM_FAULTS", "no-chip", 1);
    tool_process tool({"--app-dir", app_dir().string(), "--sim", "--mass", "auto", file("image.bin").string()});
    ::unsetenv("VNT561_SIM_FAULTS");
    ASSERT_TRUE(tool.wait_for_output("Please Insert The chip!", std::chrono::seconds(30))) << tool.output();
    tool.signal(SIGTERM);
    EXPECT_EQ(tool.wait_exit(std::chrono::seconds(10)), 143) << tool.output();
    EXPECT_TRUE(contains(tool.output(), "vnt561-cli: interrupted\n")) << tool.output();
}

}  // namespace
}  // namespace vnt::cli::test
