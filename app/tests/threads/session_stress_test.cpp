// A window-like thread changes the job, the image, the selection and the
// language and issues commands while the programmer is unplugged and
// replugged and a firmware update runs on the first connection. Built and
// run under ThreadSanitizer as well: no data race, no lost or doubled
// command, and every refused change leaves everything as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <vector>

#include "app/tests/engine_fixture.h"
#include "core/globals.h"
#include "engine/engine_events.h"
#include "files/project_file.h"

namespace vnt::app::test {
namespace {

// The records only the front end writes (a running command may write the
// job block and the image buffer; the session tests check those).
struct snapshot {
    std::vector<std::uint8_t> head, device;

    static snapshot take()
    {
        std::vector<std::uint8_t> head(fhead.bytes().begin(), fhead.bytes().end());
        head[68] = 0;  // the language switch is never refused
        return {std::move(head), {devi.bytes().begin(), devi.bytes().end()}};
    }
    friend bool operator==(const snapshot&, const snapshot&) = default;
};

class SessionUnderLoad : public engine_fixture {};

TEST_F(SessionUnderLoad, WindowChangesRaceTheMonitorAndTheWorker)
{
    std::ofstream(file("image.bin"), std::ios::binary) << std::string(4096, '\x3C');
    ASSERT_EQ(save_project(file("job.V5P")).front().colour, log_colour::ok);
    // A newer Main.core (the next test loads the file again): the first
    // connection offers an update, accepted.
    mainCore_buff[0x1FFF6] = 9;
    desk.confirm_answer = true;
    sim().set("faults", "unplug at=300 replug=2; unplug at=900 replug=3; unplug at=1500 replug=2");
    engine.usb_load(usb_send::first_check::at_once);

    std::uint32_t handed = 0, finished_commands = 0, refused = 0, applied = 0;
    std::uint8_t language = 0;
    // Connections made: the first, the update's restart and one per unplug.
    std::atomic<std::uint32_t> connects{0};
    set_engine_wake_hook([&, last = std::uint32_t{0}](engine_event e) mutable {
        if (e != engine_event::connection)
            return;
        const std::uint32_t status = UsbConnectStatus;  // the monitor's own write
        connects += last == 0 && status == 1;
        last = status;
    });
    const std::vector<std::function<std::optional<log_line>()>> changes_to_try{
        [&] { return changes.choose_device(device(small_chip)).refusal; },
        [&] { return changes.keep_device().refusal; },
        [&] { return changes.open_project(file("job.V5P")).refusal; },
        [&] { return changes.load_image(file("image.bin"), 0).refusal; },
        [&] { return changes.apply([] { wusb.set_erase_mode(wusb.erase_mode() ^ 1); }).refusal; },
    };
    const std::uint32_t commands[] = {cmd_read_id, cmd_erase, cmd_blank, cmd_read};
    constexpr std::uint32_t all_connects = 5;
    for (std::uint32_t turn = 0; turn < 400 || (connects < all_connects && turn < 20000); ++turn) {
        TimerMsCount += 50;
        const auto news = controller.news();
        handed += news.handed_over.has_value();
        finished_commands += news.finished.has_value();
        if (turn % 7 == 0)
            changes.switch_language(language ^= 1);
        const snapshot before = snapshot::take();
        if (const auto refusal = changes_to_try[turn % changes_to_try.size()]()) {
            ++refused;
            EXPECT_TRUE(snapshot::take() == before) << "turn " << turn << ": " << refusal->text;
        } else {
            ++applied;
        }
        if (turn % 3 == 0)
            controller.run({commands[turn % std::size(commands)]});
        std::this_thread::yield();
    }
    // Let the last command end and its news arrive.
    ASSERT_TRUE(eventually([&] {
        const auto news = controller.news();
        handed += news.handed_over.has_value();
        finished_commands += news.finished.has_value();
        return !controller.busy() && usb_send_func == cmd_none && finished_commands == usb_send_func_taken;
    }));
    EXPECT_EQ(handed, usb_send_func_taken.load());
    set_engine_wake_hook({});
    EXPECT_EQ(desk.confirmations.size(), 1u) << "the update offer";
    EXPECT_GE(connects, all_connects);
    EXPECT_GT(handed, 0u);
    EXPECT_GT(refused, 0u);
    EXPECT_GT(applied, 0u);
}

}  // namespace
}  // namespace vnt::app::test
