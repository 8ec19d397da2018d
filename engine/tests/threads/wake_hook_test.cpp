// The engine's wake-up hook drives a front end that never polls: it sleeps
// until the hook reports news. Labelled "threads".
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "../sim_fixture.h"
#include "engine/engine_events.h"
#include "engine/question_relay.h"
#include "engine/tests/threads/issue_command.h"
#include "engine/wake_signal.h"

namespace vnt::test {
namespace {

// A front end that sleeps until the hook reports something. A wait ends in
// failure when the news it needs is never reported.
class sleeping_front_end {
public:
    sleeping_front_end()
    {
        set_engine_wake_hook([this](engine_event what) {
            std::lock_guard lock(mutex_);
            seen_.insert(what);
            news_.notify_all();
        });
    }
    ~sleeping_front_end() { set_engine_wake_hook({}); }

    // Sleeps until a wake-up after which `done` holds.
    template <typename Predicate>
    bool sleep_until(Predicate done)
    {
        std::unique_lock lock(mutex_);
        return news_.wait_for(lock, std::chrono::seconds(10), done);
    }

    bool sleep_until_seen(engine_event what)
    {
        std::unique_lock lock(mutex_);
        return news_.wait_for(lock, std::chrono::seconds(10), [&] { return seen_.contains(what); });
    }

    std::set<engine_event> seen()
    {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    std::mutex mutex_;
    std::condition_variable news_;
    std::set<engine_event> seen_;
};

class WakeHook : public engine_test {
protected:
    void SetUp() override
    {
        engine_test::SetUp();
        disconnect();
        sim().set("chip", "nor:size=64K,id=EF4010");
        use_chip(chip_spi_nor, 64 * 1024);
        std::fill_n(UserBuff.begin(), 64 * 1024, std::uint8_t{0x5A});
        // Main.core newer than the programmer: the monitor asks on connect.
        mainCore_buff[0x1FFF6] = 9;
    }
    void TearDown() override
    {
        mainCore_buff[0x1FFF6] = 0;
        engine_test::TearDown();
    }
};

TEST_F(WakeHook, EveryKindOfNewsWakesTheFrontEnd)
{
    sleeping_front_end front;
    question_relay relay;
    usb_send worker(relay, clock);
    worker.usb_load(usb_send::first_check::at_once);

    // The counter never moves: the first check runs at once, and the offer
    // is pending when the question is reported.
    ASSERT_TRUE(front.sleep_until_seen(engine_event::question));
    EXPECT_TRUE(relay.serve(desk));
    ASSERT_TRUE(front.sleep_until([&] { return UsbConnectStatus == 1 && !worker.settling(); }));
    EXPECT_EQ(desk.confirmations.size(), 1u);
    EXPECT_EQ(TimerMsCount, 0u);

    ASSERT_TRUE(issue_command(cmd_program, true).issued);
    ASSERT_TRUE(front.sleep_until([] { return usb_send_func == cmd_none; }));
    EXPECT_EQ(usb_send_func_ret, 0u);
    EXPECT_EQ(messages().back(), "Program OK!");

    sim().set("plugged", "0");
    TimerMsCount += 1001;
    ASSERT_TRUE(front.sleep_until([] { return UsbConnectStatus == 0; }));

    EXPECT_EQ(front.seen(),
              (std::set<engine_event>{engine_event::message, engine_event::progress, engine_event::question,
                                      engine_event::command_end, engine_event::connection}));
    relay.close();
    worker.usb_Colse();
}

TEST_F(WakeHook, AFrontEndMayAnswerAndPrintInsideTheHook)
{
    // Everything the front end does happens inside the hook, on the worker's
    // thread: the relay's and the message list's locks are free there.
    msglist.take_unshown();  // what the list held before
    question_relay relay;
    std::vector<std::string> printed;
    std::mutex mutex;
    std::condition_variable ended;
    bool command_ended = false;
    set_engine_wake_hook([&](engine_event what) {
        relay.serve(desk);
        for (const auto& m : msglist.take_unshown().entries)
            printed.push_back(m.text);
        std::lock_guard lock(mutex);
        command_ended = command_ended || what == engine_event::command_end;
        ended.notify_all();
    });
    usb_send worker(relay, clock);
    {
        link_guard guard = lock_link();
        cusb.OptionDownLoad();
    }
    usb_send_func = cmd_erase;
    worker.usb_load(usb_send::first_check::at_once);
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(ended.wait_for(lock, std::chrono::seconds(10), [&] { return command_ended; }));
    }
    relay.close();
    worker.usb_Colse();
    set_engine_wake_hook({});

    EXPECT_EQ(desk.confirmations.size(), 1u);
    EXPECT_EQ(usb_send_func_ret, 0u);
    EXPECT_EQ(printed, messages()) << "each message once, in order";
}

TEST(WakeSignal, EndsOneWaitPerRoundOfWakes)
{
    manual_clock clock;
    wake_signal signal;
    // Nobody wakes it: the whole limit passes.
    EXPECT_FALSE(signal.wait(clock, 100));
    EXPECT_EQ(clock.paused_ms, 100u);
    // Wakes before the wait are not lost, and together they end one wait.
    signal.wake();
    signal.wake();
    EXPECT_TRUE(signal.wait(clock, 100));
    EXPECT_EQ(clock.paused_ms, 100u);
    EXPECT_FALSE(signal.wait(clock, 100));

    // A wake from another thread ends a long real wait.
    steady_engine_clock steady;
    std::jthread waker([&] { signal.wake(); });
    EXPECT_TRUE(signal.wait(steady, 60000));
}

}  // namespace
}  // namespace vnt::test
