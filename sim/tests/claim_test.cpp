// One process at a time may claim the programmer. Two simulators on one
// state folder stand for two processes, and so does a forked child.
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include "sim/tests/sim_host.h"

namespace vnt::sim::test {
namespace {

class Claim : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pid and test name keep concurrent runs and tests apart; remove_all clears what an
        // earlier run left.
        folder =
            std::filesystem::temp_directory_path() / ("vnt561sim-claim-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Pointing two sim_hosts at one folder makes them act as two processes sharing one programmer.
    void share_folder(sim_host& host) { ASSERT_TRUE(host.sim.configure("state", folder.string())); }

    std::filesystem::path folder;
};

TEST_F(Claim, SecondHolderIsBusyUntilTheFirstLetsGo)
{
    sim_host first, second;
    share_folder(first);
    share_folder(second);
    ASSERT_EQ(first.sim.claim(first.connection), 0);
    // Claims are counted, so the two claims need two release_claim calls before another holder can
    // claim.
    EXPECT_EQ(first.sim.claim(first.connection), 0) << "one process may claim through several handles";
    EXPECT_EQ(second.sim.claim(second.connection), usb_busy);

    first.sim.release_claim();
    EXPECT_EQ(second.sim.claim(second.connection), usb_busy) << "still claimed once";
    first.sim.release_claim();
    EXPECT_EQ(second.sim.claim(second.connection), 0);
    EXPECT_EQ(first.sim.claim(first.connection), usb_busy);
}

TEST_F(Claim, ConfigurationCannotBeChangedWhileAnotherProcessHoldsTheInterface)
{
    sim_host first, second;
    share_folder(first);
    share_folder(second);
    ASSERT_EQ(first.sim.claim(first.connection), 0);
    EXPECT_EQ(first.sim.select_configuration(first.connection), 0);
    // select_configuration is refused with usb_busy while another process holds the claim.
    EXPECT_EQ(second.sim.select_configuration(second.connection), usb_busy);
    first.sim.release_claim();
    EXPECT_EQ(second.sim.select_configuration(second.connection), 0);
}

TEST_F(Claim, WithoutAStateFolderEachProcessHasItsOwnProgrammer)
{
    sim_host first, second;
    EXPECT_EQ(first.sim.claim(first.connection), 0);
    EXPECT_EQ(second.sim.claim(second.connection), 0);
}

TEST_F(Claim, ClaimFollowsTheStateFolder)
{
    sim_host holder, other;
    ASSERT_EQ(holder.sim.claim(holder.connection), 0);
    // A claim taken before the folder is set still holds afterwards, and setting the state to ""
    // frees it for others.
    share_folder(holder);  // the claim moves with the programmer
    share_folder(other);
    EXPECT_EQ(other.sim.claim(other.connection), usb_busy);
    ASSERT_TRUE(holder.sim.configure("state", ""));
    EXPECT_EQ(other.sim.claim(other.connection), 0);
}

TEST_F(Claim, AnotherProcessGetsBusyAndTheClaimEndsWithItsHolder)
{
    int to_parent[2], to_child[2];
    ASSERT_EQ(::pipe(to_parent), 0);
    ASSERT_EQ(::pipe(to_child), 0);
    // The child claims and reports 'y' over one pipe, then blocks reading the other until the
    // parent has seen usb_busy.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sim_host holder;
        holder.sim.configure("state", folder.string());
        const char claimed = holder.sim.claim(holder.connection) == 0 ? 'y' : 'n';
        char done = 0;
        // Exit code 2 marks failed pipe I/O, which the parent's WEXITSTATUS check turns into a
        // failure.
        if (::write(to_parent[1], &claimed, 1) != 1 || ::read(to_child[0], &done, 1) < 0)
            ::_exit(2);
        ::_exit(0);  // ends holding the claim
    }
    char claimed = 0;
    ASSERT_EQ(::read(to_parent[0], &claimed, 1), 1);
    ASSERT_EQ(claimed, 'y');

    sim_host host;
    share_folder(host);
    EXPECT_EQ(host.sim.claim(host.connection), usb_busy);

    const char done = 1;
    ASSERT_EQ(::write(to_child[1], &done, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The child exited without release_claim, yet the claim is free, so a claim ends with the
    // process holding it.
    EXPECT_EQ(host.sim.claim(host.connection), 0);
    for (int fd : {to_parent[0], to_parent[1], to_child[0], to_child[1]})
        ::close(fd);
}

}  // namespace
}  // namespace vnt::sim::test
