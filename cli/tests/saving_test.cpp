// Where a read's image goes: a file that is replaced only when the new one
// is complete, or standard output with "-"; and a run whose standard output
// is closed before it ends; and a read twice that differs, which saves nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "core/tests/file_size_limit.h"
#include "tool_process.h"

namespace vnt::cli::test {
namespace {

// 8 MiB plus 768 bytes is 8389376 bytes.
constexpr std::size_t image_bytes = (8u << 20) + 768;  // W25Q64JV with its security registers

using Saving = sim_test;
using ClosedOutput = data_copy_test;

TEST_F(Saving, ReadToADashPutsExactlyTheImageOnStandardOutput)
{
    const auto image = random_bytes(image_bytes, 23);
    write_file(file("image.bin"), image);
    // The full image, security registers included, is programmed so that a read returns exactly
    // these bytes.
    ASSERT_EQ(sim_cli({"program", file("image.bin").string()}).status, 0);

    // With "-" the image goes to standard output, and all messages go to standard error so they
    // cannot mix with it.
    const auto r = sim_cli({"read", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == std::string(image.begin(), image.end()));  // not EXPECT_EQ: no diff of megabytes
    EXPECT_TRUE(contains(r.err, "Read chip OK!\n")) << r.err;
    EXPECT_TRUE(contains(r.err, "the image went to standard output\n")) << r.err;
    // The dash is not taken as a file name in the working folder.
    EXPECT_FALSE(fs::exists("-"));
}

TEST_F(Saving, ASaveThatFailsAfterTheReadKeepsTheOldFileAndSaysWhy)
{
    const std::string path = file("chip.bin").string();
    write_file(path, {1, 2, 3});
    const struct {
        const char* language;
        std::string log;
        std::string error;
    } cases[] = {
        {"en", "Save file = fail ! " + path + ": File too large\n",
         "vnt561-cli: cannot save the image in " + path + ": File too large\n"},
        {"zh", "保存文件 = 失败 ! " + path + ": File too large\n",
         "vnt561-cli: 无法保存镜像到 " + path + ": File too large\n"},
    };
    for (const auto& c : cases) {
        // The callable returns true only when no expectation of the test has failed so far;
        // HasFailure covers the whole test, so a failure in the first language also makes the
        // second pass return false.
        const int status = vnt::testing::save_past_limit(vnt::testing::broken_save::disk_full, 1 << 20, [&] {
            const auto r = sim_cli({"--lang", c.language, "read", path});
            EXPECT_EQ(r.status, 1) << c.language;
            EXPECT_TRUE(contains(r.out, c.log)) << r.out;
            EXPECT_TRUE(contains(r.err, c.error)) << r.err;
            return !::testing::Test::HasFailure();
        });
        EXPECT_EQ(status, 0) << c.language;
        // In both languages the old file survives the failed save.
        EXPECT_EQ(read_file(path), (std::vector<std::uint8_t>{1, 2, 3})) << c.language;
    }
}

TEST_F(ClosedOutput, AReaderThatGoesAwayDoesNotStopTheRun)
{
    const auto chip = file("chip.bin");
    // A read to a file while standard output is a closed pipe; only the log lines are lost, and
    // the run must still end with status 0.
    tool_process tool({"--app-dir", app_dir().string(), "--sim", "--lang", "zh", "read", chip.string()},
                      standard_output::closed_pipe);
    EXPECT_EQ(tool.wait_exit(std::chrono::seconds(60)), 0) << tool.output();
    EXPECT_EQ(fs::file_size(chip), image_bytes);
    // The language was remembered: the next run speaks Chinese.
    const auto next = cli({"--device", "NO-SUCH-CHIP", "erase"});
    EXPECT_TRUE(contains(next.err, "没有名为 'NO-SUCH-CHIP' 的器件")) << next.err;
}

TEST_F(ClosedOutput, AnImageThatCannotBeWrittenToStandardOutputFailsTheRead)
{
    // Here the image itself goes to the closed pipe, so the write fails with "Broken pipe" and the
    // read ends with status 1.
    tool_process tool({"--app-dir", app_dir().string(), "--sim", "read", "-"}, standard_output::closed_pipe);
    EXPECT_EQ(tool.wait_exit(std::chrono::seconds(60)), 1) << tool.output();
    EXPECT_TRUE(contains(tool.output(), "vnt561-cli: cannot write the image to standard output: Broken pipe\n"))
        << tool.output();
}

TEST_F(Saving, ReadTwiceOverAnUnstableReadSavesNothing)
{
    // A seeded fault of rare bit flips, so both reads run the same way each time.
    sim().set("faults", "flip rate=0.000001 seed=9");
    const std::string path = file("backup.bin").string();
    // --read-twice compares two reads; when they differ it reports where and writes no file.
    const auto twice = sim_cli({"--read-twice", "read", path});
    EXPECT_EQ(twice.status, 1);
    EXPECT_TRUE(contains(twice.out, "Read chip Fail!\nThe two reads differ\nFirst 0x")) << twice.out;
    EXPECT_TRUE(contains(twice.out, "Blocks differing: ")) << twice.out;
    EXPECT_FALSE(fs::exists(path));

    // A single read has nothing to compare, so the file is written while the same fault setting is
    // still in effect.
    const auto once = sim_cli({"read", path});
    EXPECT_EQ(once.status, 0) << once.err;
    EXPECT_TRUE(fs::exists(path));
}

}  // namespace
}  // namespace vnt::cli::test
