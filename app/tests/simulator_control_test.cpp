// The simulator's controls act on the programmer this program uses when
// several are attached.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "app/simulator_control.h"
#include "link/cusb.h"
#include "link/programmer_ports.h"
#include "link/transport.h"
#include "link/usb_binding.h"

namespace vnt::app::test {
namespace {

class SimulatorControl : public ::testing::Test {
protected:
    // Clears the environment setting, points the link at the simulator library, makes link pauses
    // return at once, and resets the simulator to three attached programmers.
    void SetUp() override
    {
        ::unsetenv(usb_library_env);
        set_usb_library_path(VNT561SIM_PATH);
        set_link_pause([](std::chrono::milliseconds) {});
        control_ = simulator_control::of_library(VNT561SIM_PATH);
        ASSERT_TRUE(control_);
        control_->reset();
        ASSERT_TRUE(control_->configure("programmers", "3"));
    }
    // Undoes SetUp in reverse so later tests find one programmer, no chosen programmer, and the
    // pause and library path cleared.
    void TearDown() override
    {
        cusb.Close();
        choose_programmer("");
        control_->configure("programmers", "1");
        set_link_pause({});
        set_usb_library_path("");
    }

    // The status poll of each programmer: busy (2) where the fault went.
    static std::vector<std::uint32_t> statuses()
    {
        std::vector<std::uint32_t> found;
        for (const auto& id : attached_programmer_ids()) {
            // A programmer that cannot be connected counts as 1. Each is closed before the next is
            // polled, so only one connection is open at a time.
            found.push_back(connect_programmer(id) ? cusb.ReadStatus() : 1);
            cusb.Close();
        }
        return found;
    }

    std::optional<simulator_control> control_;
};

TEST_F(SimulatorControl, ActsOnTheChosenProgrammerElseTheOneLastConnected)
{
    // With 1-1.2 chosen, the fault lands on the second programmer. With no choice, after the
    // faults are cleared, it lands on 1-1.1, the last one connected.
    choose_programmer("1-1.2");
    ASSERT_TRUE(control_->configure_used_programmer("faults", "busy count=all"));
    EXPECT_EQ(statuses(), (std::vector<std::uint32_t>{0, 2, 0}));

    ASSERT_TRUE(control_->configure("faults", ""));
    choose_programmer("");
    ASSERT_TRUE(connect_programmer("1-1.1"));
    cusb.Close();
    ASSERT_TRUE(control_->configure_used_programmer("faults", "busy count=all"));
    EXPECT_EQ(statuses(), (std::vector<std::uint32_t>{2, 0, 0}));
}

}  // namespace
}  // namespace vnt::app::test
