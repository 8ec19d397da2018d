// The application layer over the running engine: a private data tree, the
// programmer simulator with a small SPI NOR chip in the socket, the worker
// thread with a manual clock, and the session and controller a front end
// holds. The test's own thread plays the front end.
#pragma once

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/command_controller.h"
#include "app/session.h"
#include "app/tests/app_fixture.h"
#include "engine/engine_state.h"
#include "engine/message_list.h"
#include "engine/question_relay.h"
#include "engine/tests/sim_fixture.h"

namespace vnt::app::test {

// A chip of the database with its ID; the simulator holds the same one.
inline constexpr const char* small_chip = "A25L010";
inline constexpr const char* small_sim_chip = "nor:size=128K,id=373011";

// Waits for the worker while the front end's clock runs.
template <typename Predicate>
bool eventually(Predicate done)
{
    return vnt::test::eventually(done, [] { TimerMsCount += 10; });
}

// The engine's shared state and an empty message list, as at a process
// start, before the front end's objects below note them.
struct fresh_front_end_state : fresh_engine_state {
    fresh_front_end_state()
    {
        msglist.start("", 0);
        msglist.set_shown(1);
    }
};

class engine_fixture : public data_tree_test {
protected:
    void SetUp() override
    {
        data_tree_test::SetUp();
        set_link_pause([](std::chrono::milliseconds) {});
        sim().reset();
        sim().set("version", "H100");
        sim().set("chip", small_sim_chip);
        ASSERT_TRUE(changes.start_up().device.applied);
        ASSERT_TRUE(changes.choose_device(device(small_chip)).done());
    }

    void TearDown() override
    {
        controller.close();
        set_link_pause({});
        data_tree_test::TearDown();
    }

    static vnt::test::sim_control& sim() { return vnt::test::sim_control::get(); }

    // Starts the worker and waits for the connection and its firmware check.
    void start_engine()
    {
        engine.usb_load(usb_send::first_check::at_once);
        ASSERT_TRUE(eventually([&] {
            collect(controller.news());
            return UsbConnectStatus == 1 && !engine.settling() && Usb_devChangeDownLoadFalg == 0;
        }));
    }

    void collect(const controller_news& news)
    {
        log.insert(log.end(), news.lines.begin(), news.lines.end());
        if (news.finished)
            finished = news.finished;
    }

    // Issues `code` and runs news passes until its end-of-command pass.
    controller_news run(std::uint32_t code) { return run(code, controller); }
    // The same through a controller whose desk answers otherwise.
    controller_news run(std::uint32_t code, command_controller& through)
    {
        finished.reset();
        log.clear();
        controller_news last;
        if (auto refused = through.issue(code)) {
            log.push_back(*refused);
            return last;
        }
        EXPECT_TRUE(eventually([&] {
            last = through.news();
            collect(last);
            return finished.has_value();
        }));
        return last;
    }

    bool logged(const std::string& text) const
    {
        return std::ranges::any_of(log, [&](const log_line& l) { return l.text == text; });
    }

    fresh_front_end_state fresh;
    vnt::test::manual_clock clock;
    vnt::test::scripted_desk desk;
    question_relay relay;
    usb_send engine{relay, clock};
    session changes{engine};
    command_controller controller{changes, engine, relay, desk};
    log_lines log;
    std::optional<finished_command> finished;
};

}  // namespace vnt::app::test
