// "auto" on the simulator adds the window's production-log line, with the
// ID of the programmer it ran on last; a line that cannot be written fails
// the command.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace vnt::cli::test {
namespace {

class ProductionLog : public sim_test {
protected:
    // Each test's log folder lies under its own data folder.
    fs::path log_folder() const { return app_dir() / "production-log"; }

    // The lines of every day's file (CR LF endings), the header included.
    std::vector<std::string> logged_lines() const
    {
        // Lines of all day files are gathered in directory order, so each file's header is counted
        // as a line.
        std::vector<std::string> lines;
        for (const auto& entry : fs::directory_iterator(log_folder())) {
            std::ifstream in(entry.path(), std::ios::binary);
            for (std::string line; std::getline(in, line);) {
                // getline strips only the LF, so each line must still end with the CR, which
                // pop_back then removes.
                EXPECT_TRUE(line.ends_with('\r')) << line;
                line.pop_back();
                lines.push_back(line);
            }
        }
        return lines;
    }
};

TEST_F(ProductionLog, AutoAddsTheWindowsLineWithTheProgrammerLast)
{
    write_file(file("image.bin"), random_bytes(0x20000, 41));
    const auto r = sim_cli({"auto", file("image.bin").string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;

    const auto lines = logged_lines();
    // One header line and one line for the run.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("time,device,result,result text,image file,")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(",firmware version,programmer")) << lines[0];
    const std::string line = lines[1];
    EXPECT_TRUE(contains(line, ",W25Q64JV")) << line;
    // Result code 0 and result text "pass" are followed by the image path as given on the command
    // line.
    EXPECT_TRUE(contains(line, ",0,pass," + file("image.bin").string() + ",")) << line;
    EXPECT_TRUE(line.ends_with(",1-1.1")) << "the simulator's one port: " << line;
}

TEST_F(ProductionLog, AChosenProgrammerIsNamedAndAnUnwritableLogFailsTheRun)
{
    // Three programmers for this run only; the count goes back to one right after, whatever the
    // result.
    sim().set("programmers", "3");
    write_file(file("image.bin"), random_bytes(0x20000, 42));
    const auto chosen = sim_cli({"--programmer", "1-1.3", "auto", file("image.bin").string()});
    sim().set("programmers", "1");
    ASSERT_EQ(chosen.status, 0) << chosen.out << chosen.err;
    const auto lines = logged_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1].ends_with(",1-1.3")) << lines[1];

    fs::remove_all(log_folder());
    // A plain file with the folder's name makes creating the log folder fail, and the run must
    // then end with status 1.
    std::ofstream(log_folder()) << "a file where the folder should be";
    const auto blocked = sim_cli({"auto", file("image.bin").string()});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_TRUE(contains(blocked.out, "Production log not written: cannot create ")) << blocked.out;
}

}  // namespace
}  // namespace vnt::cli::test
