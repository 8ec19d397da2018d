// Projects on the command line: save-project writes the job as the window
// saves it, --project opens one before the command as the window opens it,
// and the job on the wire carries the project's serial-number settings.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "core/tests/file_size_limit.h"
#include "files/project_file.h"

namespace vnt::cli::test {
namespace {

using Projects = sim_test;

// Serial numbers: on, 4 bytes from 0x12345678 at 0x100000, step 3, 10 chips.
constexpr std::uint8_t serial_width = 4;
constexpr std::array<std::uint8_t, 4> serial_start{0x78, 0x56, 0x34, 0x12};
constexpr std::uint32_t serial_step = 3;
constexpr std::uint32_t serial_addr = 0x100000;
constexpr std::uint32_t serial_count = 10;

void put_le32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Sets the serial-number fields in a saved project's job block, as the
// window's dialog would have before its Save Project.
void set_serial_numbers(const fs::path& project)
{
    auto bytes = read_file(project);
    ASSERT_GT(bytes.size(), project_tail_size);
    const auto block = std::span(bytes).subspan(bytes.size() - project_tail_size, project_sum_offset + 4);
    XORS_V5P(block);
    std::vector<std::uint8_t> job(block.begin(), block.end());
    job[100] = 1;
    job[101] = serial_width;
    std::ranges::copy(serial_start, job.begin() + 104);
    put_le32(job, 120, serial_step);
    put_le32(job, 124, serial_addr);
    put_le32(job, 128, serial_count);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < project_sum_span; ++i)
        sum += job[i];
    put_le32(job, project_sum_offset, sum);
    std::ranges::copy(job, block.begin());
    XORS_V5P(block);
    write_file(project, bytes);
}

TEST_F(Projects, ASavedProjectRunsInAFreshDataFolderWithItsSerialNumbersAndTheChipVerifies)
{
    const auto image = random_bytes(64 * 1024, 41);
    write_file(file("image.bin"), image);
    const std::string project = file("job.V5P").string();
    const auto saved = cli({"--device", "W25Q64JV", "--image", file("image.bin").string(), "save-project", project});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_TRUE(contains(saved.out, "saved in " + project)) << saved.out;
    set_serial_numbers(project);

    // A data folder that has never seen this chip, image or job.
    const fs::path fresh = file("fresh");
    fs::copy(VNT_TEST_DATA_DIR, fresh, fs::copy_options::recursive);
    const auto in_fresh = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--app-dir", fresh.string(), "--sim"});
        return run_tool(args);
    };
    sim().set("trace", file("trace.txt").string());
    const auto run = in_fresh({"--project", project, "auto"});
    sim().set("trace", "");
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    const auto job = last_job_block(file("trace.txt"));
    ASSERT_EQ(job.size(), 2048u);
    EXPECT_EQ(job[100], 1);
    EXPECT_EQ(job[101], serial_width);
    EXPECT_EQ((std::array{job[104], job[105], job[106], job[107]}), serial_start);
    EXPECT_EQ(job[120] | job[121] << 8, serial_step);
    EXPECT_EQ(job[124] | job[125] << 8 | job[126] << 16, serial_addr);
    EXPECT_EQ(job[128], serial_count);

    // The chip is remembered from the project and holds the image.
    const auto verified = in_fresh({"verify", file("image.bin").string()});
    EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
}

TEST_F(Projects, AProjectThatCannotBeOpenedStopsBeforeAnythingIsSent)
{
    std::vector<std::uint8_t> damaged(project_trailer_size + 4096, 0x5A);
    write_file(file("damaged.V5P"), damaged);
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {file("none.V5P").string(),
         "vnt561-cli: cannot open the project file " + file("none.V5P").string() + ": no such file\n"},
        {file("damaged.V5P").string(),
         "vnt561-cli: cannot open the project file " + file("damaged.V5P").string() + "\n"},
    };
    sim().set("trace", file("trace.txt").string());
    for (const auto& c : cases) {
        const auto r = sim_cli({"--project", c.path, "erase"});
        EXPECT_EQ(r.status, 1) << c.path;
        EXPECT_TRUE(contains(r.err, c.reason)) << r.err;
    }
    sim().set("trace", "");
    EXPECT_TRUE(read_file(file("trace.txt")).empty());
}

TEST_F(Projects, ASaveThatFailsSaysWhyAndLeavesTheOldFile)
{
    const auto missing_folder = file("no/job.V5P").string();
    const auto r = cli({"--device", "W25Q64JV", "save-project", missing_folder});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "cannot save the project in " + missing_folder + ": the folder does not exist"))
        << r.err;

    const std::string path = file("job.V5P").string();
    write_file(path, {1, 2, 3});
    const int status = vnt::testing::save_past_limit(vnt::testing::broken_save::disk_full, 1 << 20, [&] {
        const auto failed = cli({"--device", "W25Q64JV", "save-project", path});
        return failed.status == 0 || !contains(failed.err, "cannot save the project in " + path);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(read_file(path), (std::vector<std::uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace vnt::cli::test
