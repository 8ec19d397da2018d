// Chip detection over the running engine. It runs on the controller's
// helper; the test's thread only collects news.
#include <gtest/gtest.h>

#include "app/chip_detection.h"
#include "app/tests/engine_fixture.h"
#include "engine/texts.h"

namespace vnt::app::test {
namespace {

class ChipExchanges : public engine_fixture {
protected:
    // Runs `job` through the controller; the call itself returns at once.
    void exchange(exchange_job job, bool uses_job)
    {
        ASSERT_FALSE(controller.run_exchange(std::move(job), uses_job));
        EXPECT_TRUE(controller.busy());
        ASSERT_TRUE(eventually([&] {
            collect(controller.news());
            return !controller.busy();
        }));
    }
};

TEST_F(ChipExchanges, DetectionListsTheRecordsOfTheChipInTheSocket)
{
    start_engine();
    std::optional<detect_opening> opening;
    exchange(detection_opening_job([&](const detect_opening& shown) { opening = shown; }), true);
    ASSERT_TRUE(opening);
    EXPECT_TRUE(opening->detect_enabled);
    EXPECT_EQ(opening->status, txt::detect_connected.en);

    // The programmer refuses to open the chip a few times before it reads the ID.
    sim().set("faults", "refuse on=init count=3");
    std::optional<chip_detection> found;
    exchange(chip_detection_job(clock, [&](const chip_detection& shown) { found = shown; }), true);
    ASSERT_TRUE(found);
    ASSERT_TRUE(found->id);
    EXPECT_EQ(*found->id, 0x373011u);
    ASSERT_EQ(found->devices.size(), 1u);
    EXPECT_EQ(found->devices[0].device_offset, device(small_chip).device_offset);
    EXPECT_EQ(record_name(found->devices[0].record), record_name(device(small_chip).record));
    EXPECT_TRUE(found->status.empty()) << "the ID has its own line";
}

TEST_F(ChipExchanges, DetectionOpensDisabledForAnEepromAndReportsNoProgrammer)
{
    std::optional<detect_opening> opening;
    exchange(detection_opening_job([&](const detect_opening& shown) { opening = shown; }), true);
    EXPECT_EQ(opening->status, txt::detect_not_connected.en);

    ASSERT_TRUE(changes.choose_device(device("AT24C02")).done());
    start_engine();
    exchange(detection_opening_job([&](const detect_opening& shown) { opening = shown; }), true);
    EXPECT_FALSE(opening->detect_enabled);
    EXPECT_EQ(opening->status, txt::detect_select_spi.en);
}

}  // namespace
}  // namespace vnt::app::test
