// The front end's chip exchanges over the running engine: detection and the
// waits for Read Pins and Read Chip UID.
// Each runs on the controller's helper; the test's thread only collects news.
#include <gtest/gtest.h>

#include "app/chip_detection.h"
#include "app/command_wait.h"
#include "app/tests/engine_fixture.h"
#include "core/globals.h"
#include "core/wusb.h"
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

    // Issues `code` and hands each news pass to a wait for it.
    wait_state wait_for(std::uint32_t code, std::uint32_t limit_ms = 60000)
    {
        log.clear();
        command_wait wait(code, TimerMsCount, limit_ms);
        if (auto refused = controller.issue(code)) {
            log.push_back(*refused);
            return wait_state::refused;
        }
        wait_state state = wait_state::waiting;
        EXPECT_TRUE(eventually([&] {
            const controller_news news = controller.news();
            collect(news);
            state = wait.look(news, controller, TimerMsCount);
            return state != wait_state::waiting;
        }));
        return state;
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

TEST_F(ChipExchanges, ReadPinsWaitEndsAfterTheTimeLineWithThePinMap)
{
    start_engine();
    ASSERT_TRUE(changes.apply([] { wusb.set_check_pins(1); }).done());
    sim().set("faults", "open-pin pin=3");
    EXPECT_EQ(wait_for(cmd_read_pins), wait_state::done);
    EXPECT_EQ(last_pin_map, 0xFB);
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log.back().text.starts_with("TIME: "));
}

TEST_F(ChipExchanges, UidWaitEndsWithoutAnyMessage)
{
    sim().set("chip", std::string(small_sim_chip) + ",uid=0102030405060708090A0B0C0D0E0F10");
    start_engine();
    ASSERT_TRUE(changes.apply([] { wusb.set_uid_enabled(1); }).done());
    EXPECT_EQ(wait_for(cmd_read_uid), wait_state::done);
    EXPECT_EQ(wusb.uid_bytes()[0], 0x01);
    EXPECT_EQ(wusb.uid_bytes()[15], 0x10);
}

TEST_F(ChipExchanges, WaitIsBounded)
{
    start_engine();
    EXPECT_EQ(wait_for(cmd_erase, 0), wait_state::timed_out);
    EXPECT_TRUE(eventually([&] {
        collect(controller.news());
        return finished.has_value();
    })) << "the command itself goes on";
}

}  // namespace
}  // namespace vnt::app::test
