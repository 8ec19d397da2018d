// The session refuses every change while a command holds the job block or
// the monitor settles a new connection, and then leaves everything as it
// was; the language switch and the ID dialog's Save are never refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <vector>

#include "app/tests/engine_fixture.h"
#include "core/database.h"
#include "core/globals.h"
#include "engine/engine_events.h"
#include "files/project_file.h"

namespace vnt::app::test {
namespace {

// Everything a change may touch.
struct snapshot {
    // The job block, file head and device record bytes, plus the start of the image buffer.
    std::vector<std::uint8_t> job, head, device, image;

    static snapshot take()
    {
        // Only the first 256 KiB of UserBuff are compared; the 1 KiB image the tests load falls
        // inside them.
        const auto image = std::span(UserBuff).first(256 * 1024);
        return {{wusb.bytes().begin(), wusb.bytes().end()},
                {fhead.bytes().begin(), fhead.bytes().end()},
                {devi.bytes().begin(), devi.bytes().end()},
                {image.begin(), image.end()}};
    }
    // The defaulted comparison checks all four vectors byte for byte, so any stray write fails it.
    friend bool operator==(const snapshot&, const snapshot&) = default;
};

class SessionChanges : public engine_fixture {
protected:
    void SetUp() override
    {
        engine_fixture::SetUp();
        std::ofstream(file("image.bin"), std::ios::binary) << std::string(1024, '\x5A');
        // The saved project gives open_project a real file; the first log line must be ok or every
        // later change would test a failed open.
        ASSERT_EQ(save_project(file("job.V5P")).front().colour, log_colour::ok);
    }

    // Each change a front end makes, with whether it was refused.
    std::vector<std::pair<const char*, std::function<std::optional<log_line>()>>> changes_to_try()
    {
        return {
            {"choose device", [&] { return changes.choose_device(device("W25Q64JV")).refusal; }},
            {"keep device", [&] { return changes.keep_device().refusal; }},
            {"open project", [&] { return changes.open_project(file("job.V5P")).refusal; }},
            {"load image", [&] { return changes.load_image(file("image.bin"), 0).refusal; }},
            {"option", [&] { return changes.apply([] { wusb.set_erase_mode(7); }).refusal; }},
        };
    }

    // The snapshot is taken once before the loop, so a change that slips through also shows up in
    // every later change's check. Each refusal must be red and carry exactly `red_line`.
    void expect_all_refused(const std::string& red_line)
    {
        const snapshot before = snapshot::take();
        for (const auto& [name, change] : changes_to_try()) {
            const auto refusal = change();
            ASSERT_TRUE(refusal.has_value()) << name;
            EXPECT_EQ(*refusal, (log_line{log_colour::ng, red_line})) << name;
            EXPECT_TRUE(snapshot::take() == before) << name;
        }
    }
};

TEST_F(SessionChanges, RefusedWhileACommandIsPendingOrPrepared)
{
    // Setting usb_send_func by hand plays a pending command without any worker running.
    usb_send_func = cmd_erase;
    expect_all_refused("usb busy Sending!");
    usb_send_func = cmd_none;

    // The claim is expected to come back empty and then stands for a prepared command, refusing
    // changes with the same busy line, until release_claim.
    ASSERT_FALSE(changes.claim_for_command());
    expect_all_refused("usb busy Sending!");
    changes.release_claim();

    // With nothing pending or claimed, each change goes through and really applies.
    for (const auto& [name, change] : changes_to_try())
        EXPECT_FALSE(change().has_value()) << name;
}

TEST_F(SessionChanges, RefusedWhileTheMonitorSettlesANewConnection)
{
    // A newer Main.core (the next test loads the file again): the monitor
    // offers the update and waits for the answer.
    mainCore_buff[0x1FFF6] = 9;
    std::atomic<bool> asked{false};
    // The hook runs on an engine thread, which is why `asked` is atomic.
    set_engine_wake_hook([&](engine_event e) {
        if (e == engine_event::question)
            asked = true;
    });
    engine.usb_load(usb_send::first_check::at_once);
    ASSERT_TRUE(eventually([&] { return asked.load(); }));
    ASSERT_TRUE(engine.settling());
    // While the update question waits for its answer, the engine is settling and changes get this
    // settling line rather than the command one.
    expect_all_refused("usb busy.. !");

    desk.confirm_answer = false;
    // Serving the desk's "no" answer declines the update, which lets the settling end.
    ASSERT_TRUE(relay.serve(desk));
    ASSERT_TRUE(eventually([&] { return !engine.settling(); }));
    // The hook captures a local, so it is cleared before the test returns.
    set_engine_wake_hook({});
    EXPECT_FALSE(changes.apply([] {}).refusal);
}

TEST_F(SessionChanges, LanguageSwitchesWhileACommandRunsAndTheJobFollowsLater)
{
    usb_send_func = cmd_erase;
    // The switch succeeds with a command pending and updates the file head and job_language, but
    // not the job block.
    EXPECT_EQ(changes.switch_language(1), (log_line{log_colour::ok, "当前语言为简体中文!"}));
    EXPECT_EQ(fhead.language(), 1);
    EXPECT_EQ(job_language(), 1);
    EXPECT_EQ(wusb.language(), 0) << "the worker may be reading the job block";
    // Refusals already speak the new language.
    EXPECT_EQ(changes.keep_device().refusal->text, "usb 发送中忙碌!");

    usb_send_func = cmd_none;
    // An empty edit, once nothing is pending, carries the pending language into the job block.
    ASSERT_TRUE(changes.apply([] {}).done());
    EXPECT_EQ(wusb.language(), 1);

    EXPECT_EQ(changes.switch_language(0).text, "The current language is English!");
    EXPECT_EQ(wusb.language(), 0);
}

TEST_F(SessionChanges, ChipIdSaveIsNotRefusedWhileTheCommandWaits)
{
    usb_send_func = cmd_erase;
    // Saving the ID writes both the device record and the job block even while a command waits.
    ASSERT_TRUE(changes.save_chip_id(0xEF4017));
    EXPECT_EQ(devi.chip_id(), 0xEF4017u);
    EXPECT_EQ(wusb.chip_id(), 0xEF4017u);
    usb_send_func = cmd_none;

    // Reloading the device file shows the ID also reached the device database.
    ASSERT_NE(LoadDeviceFile(), 0u);
    EXPECT_EQ(device(small_chip).record.chip_id(), 0xEF4017u);
}

}  // namespace
}  // namespace vnt::app::test
