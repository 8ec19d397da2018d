// The realistic timing model on a manual clock: replies that take longer
// than the host's window arrive at a later read.
#include <gtest/gtest.h>

#include "core/wusb.h"
#include "sim/tests/sim_host.h"

namespace vnt::sim::test {
namespace {

TEST(Timing, ZeroProfileNeverWaitsAndCountsNothing)
{
    sim_host host;
    host.open_chip();
    host.command({.end = 8u << 20, .total = 8u << 20, .object = 3});
    host.read();  // a time-out with nothing pending does not wait either
    EXPECT_EQ(host.sim.modelled_seconds(), 0.0);
}

TEST(Timing, SlowEepromWriteAnswersAfterTheResultWindow)
{
    // 2048 write pages of 16 bytes at 5 ms each: about 10 s for one block.
    sim_host host("i2c:size=32K,page=16");
    ASSERT_TRUE(host.sim.configure("timing", "realistic-fs"));
    host.open_chip();
    const bytes block(32768, 0x33);
    EXPECT_TRUE(host.write_block(0, block, 32768).empty());
    EXPECT_EQ(host.last, usb_timeout);
    EXPECT_TRUE(is_pass(host.read(65, 8000)));
    EXPECT_GT(host.sim.modelled_seconds(), 10.0);
}

TEST(Timing, ChipEraseOfLargeNorTakesLongerThanTheFirstWindow)
{
    sim_host host;  // 8 MiB NOR: 128 blocks of 150 ms
    ASSERT_TRUE(host.sim.configure("timing", "realistic-hs"));
    host.open_chip();
    EXPECT_TRUE(host.command({.end = 8u << 20, .total = 8u << 20, .object = 3}).empty());
    EXPECT_TRUE(is_pass(host.read(65, 150000)));
    EXPECT_NEAR(host.sim.modelled_seconds(), 19.2, 0.1);
}

TEST(Timing, FullSpeedBlockTransferCostsAboutThirtyMilliseconds)
{
    const timing_model fs(timing_profile::full_speed);
    const timing_model hs(timing_profile::high_speed);
    const double fs_ms = std::chrono::duration<double, std::milli>(fs.transfer(32768)).count();
    const double hs_ms = std::chrono::duration<double, std::milli>(hs.transfer(32768)).count();
    EXPECT_NEAR(fs_ms, 27.9, 0.5);
    EXPECT_LT(hs_ms, 1.0);
}

}  // namespace
}  // namespace vnt::sim::test
