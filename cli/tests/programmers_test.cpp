// Three simulated programmers: the listing, a command on one of them, a
// programmer claimed by another process, an ID that is not on the bus.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_fixture.h"
#include "link/tests/other_holder.h"

namespace vnt::cli::test {
namespace {

// Three simulated programmers with firmware H1.23 and a state folder under the test folder;
// TearDown clears the state and goes back to one programmer before the base fixture ends.
class Programmers : public sim_test {
protected:
    void SetUp() override
    {
        sim_test::SetUp();
        sim().set("programmers", "3");
        sim().set("version", "H1.23");
        sim().set("state", state().string());
    }
    void TearDown() override
    {
        sim().set("state", "");
        sim().set("programmers", "1");
        sim_test::TearDown();
    }

    fs::path state() const { return file("sim-state"); }

    // Stored chip pages of programmer n.
    std::size_t chip_pages(int n) const
    {
        std::size_t pages = 0;
        // Programmer n keeps its chip under state/<n>; files with the ".page" extension are
        // counted at any depth.
        for (const auto& entry : fs::recursive_directory_iterator(state() / std::to_string(n)))
            pages += entry.path().extension() == ".page" ? 1 : 0;
        return pages;
    }
};

TEST_F(Programmers, ListsEachProgrammerInBusOrderWithItsVersionOrBusy)
{
    const auto r = sim_cli({"programmers"});
    EXPECT_EQ(r.status, 0) << r.err;
    // One line per programmer in bus order: its ID, then the version, which was set as H1.23 and
    // is listed as 1.23.
    EXPECT_EQ(r.out, "1-1.1 1.23\n1-1.2 1.23\n1-1.3 1.23\n");

    // Only 1-1.2 is held, so only its line turns to "busy".
    const vnt::test::other_holder other("1-1.2");
    ASSERT_TRUE(other.holding());
    const auto busy = sim_cli({"programmers"});
    EXPECT_EQ(busy.status, 0) << busy.err;
    EXPECT_EQ(busy.out, "1-1.1 1.23\n1-1.2 busy\n1-1.3 1.23\n");
}

TEST_F(Programmers, ACommandRunsOnTheChosenProgrammerOnly)
{
    write_file(file("image.bin"), random_bytes(0x20000, 27));
    const auto r = sim_cli({"--programmer", "1-1.2", "program", file("image.bin").string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // Only programmer 2's state folder gained pages.
    EXPECT_GT(chip_pages(2), 0u);
    EXPECT_EQ(chip_pages(1), 0u);
    EXPECT_EQ(chip_pages(3), 0u);

    const auto other = sim_cli({"--programmer=1-1.3", "verify", file("image.bin").string()});
    // Programmer 3 was never programmed, so verifying the image against it fails.
    EXPECT_EQ(other.status, 1) << "programmer 3 holds an erased chip\n" << other.out;
}

TEST_F(Programmers, AProgrammerClaimedElsewhereIsNotUsed)
{
    const vnt::test::other_holder other("1-1.3");
    ASSERT_TRUE(other.holding());
    const auto busy = sim_cli({"--programmer", "1-1.3", "read-id"});
    EXPECT_EQ(busy.status, 1);
    EXPECT_TRUE(contains(busy.out, "Cause: busy programmer, claimed by another program\n")) << busy.out;
    EXPECT_EQ(sim_cli({"--programmer", "1-1.1", "read-id"}).status, 0) << "the others stay free";
}

TEST_F(Programmers, NoneAttachedIsAFailureWithItsReason)
{
    // With nothing plugged in, the listing prints nothing and fails with a reason on standard
    // error.
    sim().set("plugged", "0");
    const auto unplugged = sim_cli({"programmers"});
    EXPECT_EQ(unplugged.status, 1);
    EXPECT_EQ(unplugged.out, "");
    EXPECT_TRUE(contains(unplugged.err, "no programmer is attached\n")) << unplugged.err;

    // The --libusb path names a file the test never writes, so loading the USB library fails and
    // the reason says so.
    const auto unbound =
        run_tool({"--app-dir", app_dir().string(), "--libusb", file("none.so").string(), "programmers"});
    EXPECT_EQ(unbound.status, 1);
    EXPECT_TRUE(contains(unbound.err, "no programmer is attached: cannot load the USB library: ")) << unbound.err;
}

TEST_F(Programmers, AnUnknownIdFailsNamingTheIdsPresent)
{
    // 2-4 is not among the three IDs; the error lists the attached ones in bus order, and no chip
    // ID read is begun.
    const auto r = sim_cli({"--programmer", "2-4", "read-id"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "no programmer with ID '2-4' is attached; attached: 1-1.1, 1-1.2, 1-1.3\n")) << r.err;
    EXPECT_FALSE(contains(r.out, "Read Chip ID")) << r.out;
}

}  // namespace
}  // namespace vnt::cli::test
