// The engine host as a front end holds it, driven from a thread of its own
// that plays the window thread: it sleeps until the engine's wake-up hook
// rings, then runs a news pass, as the window's queued pass does. Every
// command goes in through run() and every edit through apply(); what comes
// back comes with the news. Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "app/tests/engine_fixture.h"
#include "app/uid_read.h"
#include "engine/command_issue.h"
#include "engine/engine_events.h"
#include "engine/texts.h"

namespace vnt::app::test {
namespace {

// A new dialog's OK that edits job-block bytes and sends a command: the ID
// check goes on in the job block, then the worker reads the chip's ID; the
// dialog hears the ID once the command is over. Refusals go to `log`.
void read_id_on_ok(engine_host& host, const std::function<void(const log_line&)>& log,
                   const std::function<void(std::uint32_t)>& show_id)
{
    const auto edited = host.apply([](job_edit& j) { j.job.set_check_id(1); });
    if (!edited.done())
        return log(*edited.refusal);
    operation read_id{cmd_read_id};
    read_id.report = [&host, show_id](const operation_step& step) {
        if (step.what == operation_step::kind::finished && step.result == 0)
            show_id(host.last_chip_id());
    };
    if (const auto refused = host.run(std::move(read_id)))
        log(*refused);
}

// The window thread: a queue of jobs, run between news passes.
class fake_window_thread {
public:
    explicit fake_window_thread(engine_host& host) : host_(host)
    {
        set_engine_wake_hook([this](engine_event) { ring(); });
        thread_ = std::jthread([this](std::stop_token stop) { loop(stop); });
    }
    ~fake_window_thread()
    {
        thread_.request_stop();
        ring();
        thread_.join();
        set_engine_wake_hook({});
    }

    // Runs `job` on the window thread and waits for it.
    void call(const std::function<void()>& job)
    {
        std::promise<void> done;
        post([&] {
            job();
            done.set_value();
        });
        done.get_future().wait();
    }
    // Waits, news pass after news pass, until `done` holds on the window thread.
    bool until(const std::function<bool()>& done)
    {
        return eventually([&] {
            bool held = false;
            call([&] { held = done(); });
            return held;
        });
    }

    log_lines lines;                 // window thread only
    std::vector<std::uint32_t> bar;  // the values the bar showed

private:
    void post(std::function<void()> job)
    {
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        ring();
    }
    void ring()
    {
        {
            const std::lock_guard lock(mutex_);
            rung_ = true;
        }
        woken_.notify_one();
    }
    void loop(const std::stop_token& stop)
    {
        while (!stop.stop_requested()) {
            std::vector<std::function<void()>> jobs;
            {
                std::unique_lock lock(mutex_);
                woken_.wait_for(lock, std::chrono::milliseconds(1), [&] { return rung_; });
                rung_ = false;
                jobs.swap(jobs_);
            }
            TimerMsCount += 10;
            const controller_news news = host_.news();
            lines.insert(lines.end(), news.lines.begin(), news.lines.end());
            bar.push_back(host_.progress_tick());
            for (const auto& job : jobs)
                job();
        }
    }

    engine_host& host_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool rung_ = false;
    std::vector<std::function<void()>> jobs_;
    std::jthread thread_;
};

class EngineHost : public host_fixture {
protected:
    void SetUp() override
    {
        host_fixture::SetUp();
        host.start(usb_send::first_check::at_once);
        window.emplace(host);
        ASSERT_TRUE(window->until([&] { return host.connected() && !host.settling() && host.idle(); }));
    }
    void TearDown() override
    {
        window.reset();
        host_fixture::TearDown();
    }

    std::optional<fake_window_thread> window;
};

TEST_F(EngineHost, ACommandIsHandedOverAndReportsItsEnd)
{
    std::vector<operation_step::kind> steps;
    std::uint32_t result = 99;
    window->call([&] {
        operation erase{cmd_erase};
        erase.report = [&](const operation_step& step) {
            steps.push_back(step.what);
            result = step.result;
        };
        EXPECT_EQ(host.run(std::move(erase)), std::nullopt);
        EXPECT_EQ(host.run(cmd_blank), refusal_line(txt::refuse_pending)) << "one command at a time";
    });
    ASSERT_TRUE(window->until([&] { return steps.size() == 2 && host.idle(); }));
    EXPECT_EQ(steps, (std::vector{operation_step::kind::handed_over, operation_step::kind::finished}));
    EXPECT_EQ(result, 0u);
    window->call([&] {
        EXPECT_TRUE(std::ranges::any_of(window->lines, [](const log_line& l) { return l.text.starts_with("TIME: "); }));
        EXPECT_LE(*std::ranges::max_element(window->bar), 100u);
    });
}

TEST_F(EngineHost, EachCommandStartsTheBarAtZero)
{
    const auto run_to_end = [&](std::uint32_t code) {
        bool ended = false;
        std::size_t first_tick = 0;
        window->call([&] {
            first_tick = window->bar.size();
            operation op{code};
            op.report = [&](const operation_step& step) { ended = step.what == operation_step::kind::finished; };
            EXPECT_EQ(host.run(std::move(op)), std::nullopt);
        });
        EXPECT_TRUE(window->until([&] { return ended && host.idle(); }));
        std::vector<std::uint32_t> ticks;
        window->call(
            [&] { ticks.assign(window->bar.begin() + static_cast<std::ptrdiff_t>(first_tick), window->bar.end()); });
        return ticks;
    };
    const auto erase = run_to_end(cmd_erase);
    ASSERT_FALSE(erase.empty());
    EXPECT_EQ(erase.back(), 98u);
    // Reading the ID reports no progress of its own: the bar stays at 0
    // instead of showing the erase's end.
    const auto read_id = run_to_end(cmd_read_id);
    ASSERT_FALSE(read_id.empty());
    EXPECT_TRUE(std::ranges::all_of(read_id, [](std::uint32_t v) { return v == 0; }));
}

TEST_F(EngineHost, ADialogEditsTheJobBlockAndSendsACommand)
{
    std::optional<std::uint32_t> shown;
    log_lines refused;
    window->call([&] {
        read_id_on_ok(
            host, [&](const log_line& l) { refused.push_back(l); }, [&](std::uint32_t id) { shown = id; });
    });
    ASSERT_TRUE(window->until([&] { return shown.has_value() && host.idle(); }));
    EXPECT_TRUE(refused.empty());
    EXPECT_EQ(*shown, 0x373011u);
    window->call([&] { EXPECT_EQ(host.job().job.check_id(), 1); });
}

TEST_F(EngineHost, EditsAreRefusedWhileACommandHoldsTheJobBlock)
{
    bool erased = false;
    window->call([&] {
        operation erase{cmd_erase};
        erase.report = [&](const operation_step& step) { erased = step.what == operation_step::kind::finished; };
        ASSERT_EQ(host.run(std::move(erase)), std::nullopt);
        const std::uint8_t before = host.job().job.erase_mode();
        const auto outcome = host.apply([](job_edit& j) { j.job.set_erase_mode(7); });
        EXPECT_FALSE(outcome.done());
        EXPECT_EQ(host.job().job.erase_mode(), before);
    });
    ASSERT_TRUE(window->until([&] { return erased && host.idle(); }));
    window->call([&] { EXPECT_TRUE(host.apply([](job_edit& j) { j.job.set_erase_mode(0); }).done()); });
}

TEST_F(EngineHost, TheUidReadEndsWithTheWorkersUid)
{
    sim().set("chip", "nor:size=128K,id=373011,uid=A1A2A3A4A5A6A7A8B1B2B3B4B5B6B7B8");
    std::optional<uid_read_outcome> outcome;
    window->call([&] {
        ASSERT_TRUE(host.apply([](job_edit& j) { j.job.set_uid_enabled(1); }).done());
        EXPECT_EQ(host.run(uid_read_operation([&](const uid_read_outcome& o) { outcome = o; })), std::nullopt);
    });
    ASSERT_TRUE(window->until([&] { return outcome.has_value() && host.idle(); }));
    EXPECT_EQ(outcome->status, uid_read_status::read);
    window->call([&] { EXPECT_EQ(host.job().job.uid_bytes()[15], 0xB8); });
}

}  // namespace
}  // namespace vnt::app::test
