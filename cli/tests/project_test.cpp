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
#include "serial_project.h"

namespace vnt::cli::test {
namespace {

using Projects = sim_test;

// Serial numbers: on, 4 bytes from 0x12345678 at 0x100000, step 3, 10 chips.
constexpr project_serials serials{4, {0x78, 0x56, 0x34, 0x12}, 3, 0x100000, 10};

TEST_F(Projects, ASavedProjectRunsInAFreshDataFolderWithItsSerialNumbersAndTheChipVerifies)
{
    // A 64 KiB image from seed 41.
    const auto image = random_bytes(64 * 1024, 41);
    write_file(file("image.bin"), image);
    const std::string project = file("job.V5P").string();
    // Saved without the simulator; --device and --image go into the project.
    const auto saved = cli({"--device", "W25Q64JV", "--image", file("image.bin").string(), "save-project", project});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_TRUE(contains(saved.out, "saved in " + project)) << saved.out;
    // The saved project is then given the serial-number settings defined above.
    set_serial_numbers(project, serials);

    // A data folder that has never seen this chip, image or job.
    const fs::path fresh = file("fresh");
    // A copy of the test data as a new data folder, so the run below can learn the chip only from
    // the project.
    fs::copy(VNT_TEST_DATA_DIR, fresh, fs::copy_options::recursive);
    // Prepends the fresh data folder and --sim to every run made through it.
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
    // Offsets in the 2048-byte job block: 100 turns serials on, 101 is the width, 104–107 the
    // start, 120–121 the step, 124–126 the address and 128 the count, all little-endian; the step
    // 3 gives job[120] = 3 and job[121] = 0, and 0x100000 gives 00 00 10.
    EXPECT_EQ(job[100], 1);
    EXPECT_EQ(job[101], serials.width);
    EXPECT_EQ((std::array{job[104], job[105], job[106], job[107]}), serials.start);
    EXPECT_EQ(job[120] | job[121] << 8, serials.step);
    EXPECT_EQ(job[124] | job[125] << 8 | job[126] << 16, serials.address);
    EXPECT_EQ(job[128], serials.quantity);

    // The chip is remembered from the project and holds the image.
    const auto verified = in_fresh({"verify", file("image.bin").string()});
    // No --project or --device here: the chip chosen by the project was kept in the fresh folder.
    EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
}

TEST_F(Projects, AProjectThatCannotBeOpenedStopsBeforeAnythingIsSent)
{
    // A file of one repeated byte, 4096 bytes longer than the project trailer.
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
    // The trace stays on for both runs; an empty trace afterwards shows that neither failed open
    // sent anything.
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
    // The callable returns true only when the save succeeded or its error did not name the path;
    // the test expects 1 from save_past_limit.
    const int status = vnt::testing::save_past_limit(vnt::testing::broken_save::disk_full, 1 << 20, [&] {
        const auto failed = cli({"--device", "W25Q64JV", "save-project", path});
        return failed.status == 0 || !contains(failed.err, "cannot save the project in " + path);
    });
    EXPECT_EQ(status, 1);
    // The failed save left the old three bytes in place.
    EXPECT_EQ(read_file(path), (std::vector<std::uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace vnt::cli::test
