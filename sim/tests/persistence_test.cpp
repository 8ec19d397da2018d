// Two simulators on one state folder behave like two processes.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "sim/tests/sim_host.h"

namespace vnt::sim::test {
namespace {

class Persistence : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name includes the process id and the test name, so concurrent runs and
        // separate tests never share state. It is wiped before and after each test.
        folder =
            std::filesystem::temp_directory_path() / ("vnt561sim-state-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(Persistence, WhatOneProgramsAnotherReads)
{
    const std::string chip = "nor:size=512M,id=EF4020,regs=1,secreg=256";
    bytes block(32768, 0x00);
    block[1] = 0x5A;
    {
        sim_host first(chip);
        ASSERT_TRUE(first.sim.configure("state", folder.string()));
        first.open_chip();
        EXPECT_TRUE(is_pass(first.write_block(256u << 20, block, 512u << 20)));
        // Object 7 with parameter 0x42 is stored. The second simulator reads it back at byte 32 of
        // chip command 6's reply.
        first.command({.object = 7, .params = {0x42}});
        first.chip_command(2);
    }
    sim_host second(chip);
    ASSERT_TRUE(second.sim.configure("state", folder.string()));
    second.open_chip();
    EXPECT_EQ(second.read_block(256u << 20, 512u << 20), block);
    EXPECT_EQ(second.chip_command(6, true)[32], 0x42);
    // Only the one written block occupies a page, and the erased rest of the 512 MiB chip
    // allocates nothing.
    EXPECT_EQ(second.sim.socket()->array().allocated_pages(), 1u);  // erased space costs nothing

    second.chip_command(3);  // an erase removes the stored page too
    std::size_t page_files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        page_files += entry.path().extension() == ".page" ? 1 : 0;
    EXPECT_EQ(page_files, 0u);
}

TEST_F(Persistence, OpenSeesWhatAnotherInstanceSavedMeanwhile)
{
    sim_host reader;
    sim_host writer;
    ASSERT_TRUE(reader.sim.configure("state", folder.string()));
    ASSERT_TRUE(writer.sim.configure("state", folder.string()));
    EXPECT_TRUE(is_pass(writer.command({.group = 3, .start = 0, .end = 65536})));
    bytes block(32768, 0x11);
    block[0] = 0x22;
    writer.write(make_header({.group = 5, .size_code = 32, .end = 32768, .total = 32768, .checksum = sum(block)}));
    writer.write(block);
    EXPECT_TRUE(is_pass(writer.read()));

    // Both simulators share the folder. The reader's new connection reloads it, so its group 4
    // read returns the block the writer's group 5 command stored after the group 3 command.
    reader.connection = *reader.sim.open();  // attaching reloads the folder
    reader.command({.rx = true, .group = 4, .size_code = 32, .end = 32768});
    EXPECT_EQ(reader.read(32769), block);
}

}  // namespace
}  // namespace vnt::sim::test
