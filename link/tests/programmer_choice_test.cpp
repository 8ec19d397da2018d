// Choosing among three simulated programmers by their port paths, looked up
// in the sysfs tree the simulator keeps for its bus.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <usb.h>

#include <filesystem>
#include <functional>

#include "link/cusb.h"
#include "link/port_path.h"
#include "link/programmer_ports.h"
#include "link/tests/other_holder.h"
#include "link/transport.h"
#include "link/usb_binding.h"

namespace vnt::test {
namespace {

// The simulator library is opened here a second time only to configure it. Its configure entry
// points return 0 on success.
class ProgrammerChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        library_ = dlopen(VNT561SIM_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        configure_ = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(library_, "vnt561sim_configure"));
        configure_one_ = reinterpret_cast<int (*)(const char*, const char*, const char*)>(
            dlsym(library_, "vnt561sim_configure_programmer"));
        ASSERT_NE(configure_one_, nullptr);
        // A library named in the environment would take precedence over the path set below, so it
        // is removed first.
        unsetenv(usb_library_env);
        reinterpret_cast<int (*)()>(dlsym(library_, "vnt561sim_reset"))();
        ASSERT_EQ(configure_("programmers", "3"), 0);
        set_usb_library_path(VNT561SIM_PATH);
        // The link's pauses become no-ops, so re-enumeration and retries run without waiting.
        set_link_pause([](std::chrono::milliseconds) {});
    }
    // The programmer count and state folder are restored to their defaults, so later tests in the
    // same process start from one unshared programmer.
    void TearDown() override
    {
        cusb.Close();
        choose_programmer("");
        set_link_pause({});
        set_usb_library_path("");
        configure_("programmers", "1");
        configure_("state", "");
        dlclose(library_);
    }

    // The ID of the programmer the link last connected to.
    static std::string connected_id()
    {
        // Maps the bus and device number of the last connection to its port path, through the
        // sysfs tree the simulator keeps. It is empty when no path is found.
        const usb_address at = last_connected_address();
        return usb_port_path(usb_sysfs_root(), at.busnum, at.devnum).value_or("");
    }

    // The device number of the programmer with that ID on the current bus list.
    static int devnum_of(const std::string& id)
    {
        // Returns -1 when no attached programmer has that ID.
        for (const auto& port : programmer_ports())
            if (port.id == id)
                return port.device->devnum;
        return -1;
    }

    void* library_ = nullptr;
    int (*configure_)(const char*, const char*) = nullptr;
    int (*configure_one_)(const char*, const char*, const char*) = nullptr;
};

TEST_F(ProgrammerChoice, TheChosenProgrammerIsTheOneConnectedAndTheFirstWithoutAChoice)
{
    // IDs are listed in bus order.
    EXPECT_EQ(attached_programmer_ids(), (std::vector<std::string>{"1-1.1", "1-1.2", "1-1.3"}));
    // Only programmer 2 answers the status poll busy: it shows which one is connected.
    ASSERT_EQ(configure_("faults", "busy count=all programmer=2"), 0);
    // Only programmer 2 answers busy, so a status of 2 shows that the connection went to 1-1.2. An
    // empty choice connects to the first, 1-1.1.
    const struct {
        const char* chosen;
        const char* connected;
        std::uint32_t status;
    } cases[] = {{"1-1.2", "1-1.2", 2}, {"1-1.3", "1-1.3", 0}, {"", "1-1.1", 0}};
    for (const auto& c : cases) {
        choose_programmer(c.chosen);
        ASSERT_TRUE(cusb.Connent()) << c.chosen;
        EXPECT_EQ(connected_id(), c.connected);
        EXPECT_EQ(cusb.ReadStatus(), c.status) << c.chosen;
    }
    // A chosen port with no programmer makes `Connent` fail; the link does not fall back to
    // another programmer.
    choose_programmer("9-9");
    EXPECT_FALSE(cusb.Connent()) << "no programmer in that port";
}

TEST_F(ProgrammerChoice, TheIdStaysAcrossReEnumerationInTheSamePort)
{
    const struct {
        const char* how;
        std::function<void()> re_enumerate;
    } cases[] = {
        {"replugged",
         [&] {
             // While unplugged, the chosen programmer is absent from the list and `Connent` fails.
             // Plugging it back into the same port restores it.
             ASSERT_EQ(configure_one_("1-1.2", "plugged", "0"), 0);
             EXPECT_FALSE(cusb.Connent());
             EXPECT_EQ(attached_programmer_ids(), (std::vector<std::string>{"1-1.1", "1-1.3"}));
             ASSERT_EQ(configure_one_("1-1.2", "plugged", "1"), 0);
         }},
        {"reset into its boot loader", [] { EXPECT_EQ(cusb.SystemResetToBoot(), 0u); }},
    };
    choose_programmer("1-1.2");
    for (const auto& c : cases) {
        ASSERT_TRUE(cusb.Connent()) << c.how;
        const int before = devnum_of("1-1.2");
        c.re_enumerate();
        ASSERT_TRUE(cusb.Connent()) << c.how;
        EXPECT_EQ(connected_id(), "1-1.2") << c.how;
        // The device number changes while the port path stays the same, which shows the ID follows
        // the port, not the enumeration.
        EXPECT_NE(devnum_of("1-1.2"), before) << c.how << ": enumerated anew, with a new device number";
    }
}

// A state folder the processes of a test share, so that their claims meet.
class SharedProgrammers : public ProgrammerChoice {
protected:
    // A state folder shared with child processes lets a claim made in `other_holder` be seen by
    // this process.
    void SetUp() override
    {
        ProgrammerChoice::SetUp();
        ASSERT_EQ(configure_("state", folder_.c_str()), 0);
    }
    void TearDown() override
    {
        // Turns off first-free fallback so it does not carry into later tests.
        take_first_free_programmer(false);
        ProgrammerChoice::TearDown();
        std::filesystem::remove_all(folder_);
    }

    // The process ID keeps the folder apart from that of a test program running alongside.
    std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / ("vnt_link_claim_" + std::to_string(::getpid()));
};

TEST_F(SharedProgrammers, AProgrammerClaimedByAnotherProcessIsListedBusy)
{
    // Sets the version the simulated programmers report, so the listing can show "1.23".
    ASSERT_EQ(configure_("version", "H1.23"), 0);
    std::vector<attached_programmer> listed;
    {
        // The listing is taken inside this block while the other process still holds 1-1.3. It
        // releases the programmer when the block ends.
        const other_holder other("1-1.3");
        ASSERT_TRUE(other.holding());
        listed = list_attached_programmers();
    }
    ASSERT_EQ(listed.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(listed[i].availability, programmer_availability::ready) << listed[i].id;
        EXPECT_EQ(listed[i].version, "1.23");
    }
    EXPECT_EQ(listed[2].id, "1-1.3");
    EXPECT_EQ(listed[2].availability, programmer_availability::busy);
    // Listing probes each programmer but leaves no device handle open.
    EXPECT_EQ(dev_hand, nullptr) << "the listing leaves the link closed";
}

TEST_F(SharedProgrammers, WithoutAChoiceTheFirstFreeProgrammerIsTakenWhenAsked)
{
    // Without a choice, the first programmer in bus order is normally used. While another process
    // holds it, `Connent` fails until first-free fallback is switched on.
    const other_holder first("1-1.1");
    ASSERT_TRUE(first.holding());
    EXPECT_FALSE(cusb.Connent()) << "the first in bus order is busy";
    take_first_free_programmer(true);
    ASSERT_TRUE(cusb.Connent());
    EXPECT_EQ(connected_id(), "1-1.2");
    // Closing frees 1-1.2, so the second holder can claim it. Fallback then moves on to 1-1.3.
    cusb.Close();
    const other_holder second("1-1.2");
    ASSERT_TRUE(second.holding());
    ASSERT_TRUE(cusb.Connent());
    EXPECT_EQ(connected_id(), "1-1.3");
    choose_programmer("1-1.2");
    EXPECT_FALSE(cusb.Connent()) << "a chosen programmer is never traded for a free one";
}

}  // namespace
}  // namespace vnt::test
