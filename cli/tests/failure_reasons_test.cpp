/*
 * Checks the reasons the tool prints when its data folder, device database or USB library cannot
 * be loaded, and the address line shown when verify fails inside auto.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_fixture.h"

namespace vnt::cli::test {
namespace {

using FailureReasons = sim_test;

TEST_F(FailureReasons, DataThatCannotBeLoadedSaysWhyInBothLanguages)
{
    auto r = run_tool({"--app-dir", file("nowhere").string(), "erase"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(
        contains(r.err, "cannot load the data in " + file("nowhere").string() + ": the data folder does not exist\n"))
        << r.err;
    EXPECT_TRUE(contains(r.err, ": 数据文件夹不存在\n")) << r.err;

    // Cutting the database file to 300 bytes leaves its manufacturer table past the end of the
    // file.
    auto database = read_file(app_dir() / "device/vanto32.dev");
    database.resize(300);
    write_file(app_dir() / "device/vanto32.dev", database);
    r = cli({"erase"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, ": the manufacturer table lies outside the file\n")) << r.err;
}

TEST_F(FailureReasons, AUsbLibraryThatCannotBeLoadedGivesTheLoadersMessage)
{
    // Seven bytes of text are not a shared library, so loading fails and the loader's message
    // follows the path.
    write_file(file("broken.so"), {'n', 'o', 't', ' ', 'E', 'L', 'F'});
    const auto r = cli({"--libusb", file("broken.so").string(), "erase"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "no programmer answered: cannot load the USB library: " + file("broken.so").string()))
        << r.err;
}

TEST_F(FailureReasons, AVerifyFailureInsideAutoShowsItsAddress)
{
    write_file(file("image.bin"), std::vector<std::uint8_t>((8u << 20) + 768, 0x5A));
    // The image is all 0x5A; flipping bit 0x80 at 0x1234 gives 0xDA, which the line shows beside
    // the expected 0x5A.
    sim().set("faults", "flip addr=0x1234 mask=0x80");
    const auto r = sim_cli({"auto", file("image.bin").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.out, "Verify Fail!\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "A:0000 1234 B:5A S:DA\n")) << r.out;
}

}  // namespace
}  // namespace vnt::cli::test
