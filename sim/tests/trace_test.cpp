/*
 * Checks the simulator's USB trace. The line formatters are tested on their own; then a configured
 * trace file must hold one line per control, OUT and IN transfer in order, timed-out reads
 * included. A failing trace path keeps the earlier file in use, and an existing file is replaced
 * only once the tracing simulator carries a transfer. Each test uses a temporary path with the
 * process ID and removes it.
 */
#include "sim/trace_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "sim/tests/sim_host.h"

namespace vnt::sim::test {
namespace {

TEST(Trace, LineFormats)
{
    const std::uint8_t bytes[] = {0x54, 0x78, 0x0A};
    // Transfer lines give direction, endpoint and length in hex, then the data as uppercase hex;
    // an empty transfer ends after the length.
    EXPECT_EQ(trace_transfer_line("OUT", 0x01, bytes), "OUT 01 3 54780A");
    EXPECT_EQ(trace_transfer_line("IN", 0x81, {}), "IN 81 0");
    EXPECT_EQ(trace_control_line(0xC0, 14, 2, 0, 1), "CTRL C0 0E 0002 0000 1");
}

TEST(Trace, FileHoldsEveryTransferInOrder)
{
    const auto path = std::filesystem::temp_directory_path() / ("vnt561sim-trace-" + std::to_string(::getpid()));
    {
        sim_host host;
        ASSERT_TRUE(host.sim.configure("trace", path.string()));
        bytes buffer(1);
        host.sim.control(host.connection, 0xC0, 14, 2, 0, buffer, 1000);
        host.read_after(status_header());
        host.read();
        ASSERT_TRUE(host.sim.configure("trace", ""));
    }
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::filesystem::remove(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "CTRL C0 0E 0002 0000 1");
    // 64 bytes show as length 40 and 128 hex digits: 10 written out plus 118 zeros.
    EXPECT_EQ(lines[1], "OUT 01 40 5374617475" + std::string(118, '0'));
    EXPECT_EQ(lines[2], "IN 81 40 506173732000" + std::string(116, '0'));
    // The last read, with nothing pending, is logged too, with length 0.
    EXPECT_EQ(lines[3], "IN 81 0");
}

TEST(Trace, UnusableTraceFileKeepsTheOpenTrace)
{
    const auto path = std::filesystem::temp_directory_path() / ("vnt561sim-kept-" + std::to_string(::getpid()));
    {
        sim_host host;
        ASSERT_TRUE(host.sim.configure("trace", path.string()));
        // A path inside the trace file, used as a folder, fails, and the next transfer still lands
        // in the first file.
        EXPECT_FALSE(host.sim.configure("trace", (path / "no-such-folder" / "trace").string()));
        host.read_after(status_header());
    }
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    std::filesystem::remove(path);
    EXPECT_TRUE(first.starts_with("OUT 01 40 ")) << first;
}

TEST(Trace, AFileIsStartedAnewOnlyWhenAProgrammerWritesToIt)
{
    const auto path = std::filesystem::temp_directory_path() / ("vnt561sim-shared-" + std::to_string(::getpid()));
    std::ofstream(path) << "OUT 01 40 written by the process that uses the programmer\n";
    {
        sim_host looking;  // a process that sets the trace but sends nothing
        ASSERT_TRUE(looking.sim.configure("trace", path.string()));
    }
    std::ifstream kept(path);
    std::string first;
    std::getline(kept, first);
    EXPECT_EQ(first, "OUT 01 40 written by the process that uses the programmer");
    {
        sim_host using_it;
        ASSERT_TRUE(using_it.sim.configure("trace", path.string()));
        using_it.read_after(status_header());
    }
    std::ifstream anew(path);
    std::getline(anew, first);
    std::filesystem::remove(path);
    EXPECT_TRUE(first.starts_with("OUT 01 40 5374617475")) << first;
}

}  // namespace
}  // namespace vnt::sim::test
