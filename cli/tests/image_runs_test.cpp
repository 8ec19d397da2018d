// What a run leaves on the chip for the next one: security registers the
// image does not cover, and the bytes past a small chip's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cli_fixture.h"
#include "core/globals.h"

namespace vnt::cli::test {
namespace {

// 8388608 bytes of flash followed by 768 bytes of security registers.
constexpr std::size_t chip_bytes = 8u << 20;  // W25Q64JV
constexpr std::size_t secreg_bytes = 768;

using ImageRuns = sim_test;

TEST_F(ImageRuns, ChipSizeImageLeavesTheSecurityRegistersUnlessAskedFor)
{
    // Seed 1 makes the first image reproducible; its last 768 bytes are what the registers should
    // keep afterwards.
    const auto full = random_bytes(chip_bytes + secreg_bytes, 1);
    const std::vector<std::uint8_t> registers(full.begin() + chip_bytes, full.end());
    write_file(file("full.bin"), full);
    // Only this run names the device; the later runs in this test name none.
    ASSERT_EQ(sim_cli({"--device", "W25Q64JV", "program", file("full.bin").string()}).status, 0);

    const auto chip_only = random_bytes(chip_bytes, 2);
    write_file(file("chip.bin"), chip_only);
    // The erase between the runs leaves the registers alone too, since they still read back as the
    // first image's tail below.
    ASSERT_EQ(sim_cli({"erase"}).status, 0);
    auto r = sim_cli({"program", file("chip.bin").string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "The file does not cover the security registers: they are left out of the job !\n"))
        << r.out;
    r = sim_cli({"verify", file("chip.bin").string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    ASSERT_EQ(sim_cli({"read-secreg", file("registers.bin").string()}).status, 0);
    EXPECT_TRUE(read_file(file("registers.bin")) == registers);

    // Asked for, the registers get the buffer's blank area.
    r = sim_cli({"--steps", "erase,program,verify,secreg", "program", file("chip.bin").string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    ASSERT_EQ(sim_cli({"read-secreg", file("registers.bin").string()}).status, 0);
    // The image stops at the chip's end, so the register part of the job comes from the buffer
    // past it, which reads back as 768 bytes of 0xFF.
    EXPECT_TRUE(read_file(file("registers.bin")) == std::vector<std::uint8_t>(secreg_bytes, 0xFF));
}

TEST_F(ImageRuns, OfflineJobCarriesTheSecurityRegistersOnlyWhenTheImageCoversThem)
{
    write_file(file("chip.bin"), random_bytes(chip_bytes, 6));
    write_file(file("full.bin"), random_bytes(chip_bytes + secreg_bytes, 7));
    // The chip-only image must give 0 and the image with registers must give 1, at both checked
    // job bytes.
    for (const auto& [image, on] : {std::pair{"chip.bin", 0}, std::pair{"full.bin", 1}}) {
        // Tracing is on only for the download, so the last job block in the file belongs to this
        // run.
        sim().set("trace", file("trace.txt").string());
        const auto r = sim_cli({"--device", "W25Q64JV", "offline-download", file(image).string()});
        sim().set("trace", "");
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const auto job = last_job_block(file("trace.txt"));
        // A job block is 2048 bytes.
        ASSERT_EQ(job.size(), 2048u);
        EXPECT_EQ(job[177], on) << image;
        EXPECT_EQ(job[93], on) << image;
    }
}

TEST_F(ImageRuns, StepsTheChipDoesNotOfferAreRefusedBeforeAnythingIsSent)
{
    write_file(file("eeprom.bin"), random_bytes(256, 3));
    // The simulated chip matches the device named, so the refusal comes from the chip's own list
    // of steps.
    sim().set("chip", "24C02");
    const auto r = sim_cli({"--device", "24C02", "--steps", "erase,program", "auto", file("eeprom.bin").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "the chip 24C02 has no step 'erase'")) << r.err;
    EXPECT_EQ(r.out, "");  // refused before the programmer is asked anything
}

TEST_F(ImageRuns, AutoWithoutAnImageRunsOnlyStepsThatNeitherProgramNorVerify)
{
    sim().set("chip", "A25L010");
    // Only a step list with neither program nor verify may run on an empty buffer; the default
    // steps are refused as well.
    const struct {
        const char* steps;  // nullptr: the chip's default steps
        bool refused;
    } cases[] = {{nullptr, true}, {"erase,program", true}, {"blank,verify", true}, {"erase,blank", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps ? c.steps : "default steps");
        // The trace file is removed first, so its presence afterwards can only come from this run.
        fs::remove(file("trace.txt"));
        sim().set("trace", file("trace.txt").string());
        const auto r = c.steps ? sim_cli({"--device", "A25L010", "--steps", c.steps, "auto"})
                               : sim_cli({"--device", "A25L010", "auto"});
        sim().set("trace", "");
        EXPECT_EQ(r.status, c.refused ? 1 : 0) << r.out << r.err;
        EXPECT_EQ(contains(r.out, "The buffer holds no data: load a file or read a chip first !\n"), c.refused)
            << r.out;
        // A trace file that exists but is empty still counts as nothing sent.
        const bool sent = fs::exists(file("trace.txt")) && fs::file_size(file("trace.txt")) > 0;
        EXPECT_NE(sent, c.refused) << "a refusal sends nothing";
    }
}

TEST_F(ImageRuns, VerifyAfterProgramInSeparateStartUpsOfASmallEeprom)
{
    const auto eeprom = random_bytes(256, 5);
    write_file(file("eeprom.bin"), eeprom);
    sim().set("chip", "24C02");
    // Each run starts with the zeroed image buffer of a new process.
    const auto new_process = [] { std::fill_n(UserBuff.begin(), 2 * block_size, std::uint8_t{0}); };
    for (const char* command : {"program", "verify"}) {
        // The same state file in both runs is what carries the programmed chip from the program
        // run to the verify run.
        sim().reset();
        sim().set("state", file("sim_state").string());
        sim().set("chip", "24C02");
        new_process();
        const auto r = sim_cli({"--device", "24C02", command, file("eeprom.bin").string()});
        EXPECT_EQ(r.status, 0) << command << "\n" << r.out << r.err;
    }
}

}  // namespace
}  // namespace vnt::cli::test
