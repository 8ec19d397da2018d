// The application layer over the running engine: a private data tree, the
// programmer simulator with a small SPI NOR chip in the socket, the worker
// thread with a manual clock, and the session and controller a front end
// holds. The test's own thread plays the front end.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "app/command_controller.h"
#include "app/engine_host.h"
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

// What the fixtures over the running engine share: the data tree, the
// simulator with the small chip selected, the clock, the operator's
// answers and what the front end collected.
class running_engine_test : public data_tree_test {
protected:
    void SetUp() override
    {
        data_tree_test::SetUp();
        set_link_pause([](std::chrono::milliseconds) {});
        sim().reset();
        sim().set("version", "H100");
        sim().set("chip", small_sim_chip);
        ASSERT_TRUE(session_in_use().start_up().device.applied);
        ASSERT_TRUE(session_in_use().choose_device(device(small_chip)).done());
    }

    void TearDown() override
    {
        close_engine();
        set_link_pause({});
        data_tree_test::TearDown();
    }

    virtual session& session_in_use() = 0;
    virtual void close_engine() = 0;

    static vnt::test::sim_control& sim() { return vnt::test::sim_control::get(); }

    // Runs `news` until the monitor has the programmer connected and settled.
    template <typename News>
    void await_connection(News news, const std::function<bool()>& settling)
    {
        ASSERT_TRUE(eventually([&] {
            collect(news());
            return UsbConnectStatus == 1 && !settling() && Usb_devChangeDownLoadFalg == 0;
        }));
    }

    // Hands over `code` through `run` and runs `news` until its end-of-command pass.
    template <typename Run, typename News>
    controller_news run_with(Run run, News news)
    {
        finished.reset();
        log.clear();
        controller_news last;
        if (auto refused = run()) {
            log.push_back(*refused);
            return last;
        }
        EXPECT_TRUE(eventually([&] {
            last = news();
            collect(last);
            return finished.has_value();
        }));
        return last;
    }

    void collect(const controller_news& news)
    {
        log.insert(log.end(), news.lines.begin(), news.lines.end());
        if (news.finished)
            finished = news.finished;
    }

    bool logged(const std::string& text) const
    {
        return std::ranges::any_of(log, [&](const log_line& l) { return l.text == text; });
    }

    fresh_front_end_state fresh;
    vnt::test::manual_clock clock;
    vnt::test::scripted_desk desk;
    log_lines log;
    std::optional<finished_command> finished;
};

// The session, the controller and the worker as separate parts, for the
// tests of each.
class engine_fixture : public running_engine_test {
protected:
    session& session_in_use() override { return changes; }
    void close_engine() override { controller.close(); }

    // Starts the worker and waits for the connection and its firmware check.
    void start_engine()
    {
        engine.usb_load(usb_send::first_check::at_once);
        await_settled();
    }

    // Waits until the monitor has sent the job again after a change of the
    // chip or an opened project: until then the session refuses changes.
    void await_settled()
    {
        await_connection([&] { return controller.news(); }, [&] { return engine.settling(); });
    }

    // Issues `code` and runs news passes until its end-of-command pass.
    controller_news run(std::uint32_t code) { return run(code, controller); }
    // The same through a controller whose desk answers otherwise.
    controller_news run(std::uint32_t code, command_controller& through)
    {
        return run_with([&] { return through.run(code); }, [&] { return through.news(); });
    }

    question_relay relay;
    usb_send engine{relay, clock};
    session changes{engine};
    command_controller controller{changes, engine, relay, desk, clock};
};

// The engine as the front ends hold it.
class host_fixture : public running_engine_test {
protected:
    session& session_in_use() override { return changes; }
    void close_engine() override { host.close(); }

    void start_engine()
    {
        host.start(usb_send::first_check::at_once);
        await_connection([&] { return host.news(); }, [&] { return host.settling(); });
    }

    controller_news run(std::uint32_t code)
    {
        return run_with([&] { return host.run(code); }, [&] { return host.news(); });
    }

    engine_host host{desk, clock};
    session& changes = host.changes();
};

}  // namespace vnt::app::test
