// The worker thread and its connection monitor, and the front end's thread
// talking to the programmer at the same time. Labelled "threads".
#include <chrono>

#include "../sim_fixture.h"
#include "engine/command_issue.h"
#include "engine/prepare.h"
#include "engine/question_relay.h"

namespace vnt::test {
namespace {

// Sets up a 256 KiB NOR chip with the link down and fills the whole buffer with A5, so a program
// or verify started by a test has data to write and compare.
class WorkerThread : public engine_test {
protected:
    void SetUp() override
    {
        engine_test::SetUp();
        disconnect();
        sim().set("chip", "nor:size=256K,id=EF4012");
        use_chip(chip_spi_nor, 256 * 1024);
        std::fill_n(UserBuff.begin(), 256 * 1024, std::uint8_t{0xA5});
    }

    // Moves the millisecond counter, as the front end's timer does.
    void advance(std::uint32_t ms) { TimerMsCount += ms; }

    // The worker times its checks by TimerMsCount, so each poll moves the counter 100 ms; the
    // result is true only once both the status and the new-connection flag read 1.
    bool connects()
    {
        return eventually([&] {
            advance(100);
            return UsbConnectStatus == 1 && newUsb == 1;
        });
    }
};

// 400 ms is short of the half second, so after the yields the status must still be 0; connects()
// then moves the counter past it.
TEST_F(WorkerThread, FirstCheckComesHalfASecondAfterStart)
{
    engine.usb_load();
    advance(400);
    for (int i = 0; i < 1000; ++i)
        std::this_thread::yield();
    EXPECT_EQ(UsbConnectStatus, 0u);
    EXPECT_TRUE(connects());
}

// A command set while the programmer is unplugged stays pending: 3000 ms later usb_send_func still
// holds cmd_erase.
TEST_F(WorkerThread, CommandSetWhileDisconnectedRunsOnceConnected)
{
    sim().set("plugged", "0");
    engine.usb_load();
    usb_send_func = cmd_erase;
    advance(3000);
    for (int i = 0; i < 1000; ++i)
        std::this_thread::yield();
    EXPECT_EQ(usb_send_func, cmd_erase);
    sim().set("plugged", "1");
    ASSERT_TRUE(connects());
    // When the command finishes, usb_send_func drops to 0 and usb_send_func_bank keeps the command
    // that ran.
    ASSERT_TRUE(eventually([] { return usb_send_func == 0; }));
    EXPECT_EQ(usb_send_func_bank, cmd_erase);
    EXPECT_EQ(usb_send_func_ret, 0u);
}

TEST_F(WorkerThread, UnplugDuringProgramFailsItSayingSoAndDisconnects)
{
    engine.usb_load();
    ASSERT_TRUE(connects());
    // The simulated programmer leaves the bus on the third write of the program.
    sim().set("faults", "unplug on=write nth=3");
    {
        // The worker thread shares the link, so the job is prepared while holding the link lock;
        // the guard releases it at the closing brace.
        link_guard guard = lock_link();
        cusb.OptionDownLoad();
    }
    usb_send_func = cmd_program;
    ASSERT_TRUE(eventually([] { return usb_send_func == 0; }));
    EXPECT_NE(usb_send_func_ret, 0u);
    const auto shown = messages();
    ASSERT_GE(shown.size(), 2u);
    // The failure line comes first and the unplug line after it, as the last two entries of the
    // log.
    EXPECT_EQ(std::vector(shown.end() - 2, shown.end()),
              (std::vector<std::string>{"Program Fail!", "Programmer Unplugged!"}));
    EXPECT_EQ(UsbConnectStatus, 0u) << "disconnected as the command ends, before the next check";
}

// The realistic timing makes the erase last long enough that usb_Colse must stop the worker while
// the command is still under way.
TEST_F(WorkerThread, StopDuringALongEraseReturnsAndClosesTheLink)
{
    // Under the realistic timing model the erase of this chip takes
    // minutes and every read of its late reply really waits.
    use_chip(chip_spi_nor, 512u << 20);
    sim().set("chip", "nor:size=512M,id=EF4020");
    sim().set("timing", "realistic-hs");
    engine.usb_load();
    ASSERT_TRUE(connects());
    usb_send_func = cmd_erase;
    // Waits until the erase has begun, so the stop interrupts a running command and not an idle
    // worker.
    ASSERT_TRUE(eventually([] { return FuncEnable == 1; }));
    engine.usb_Colse();
    EXPECT_FALSE(engine.running());
    EXPECT_EQ(dev_hand, nullptr);
}

// Each iteration polls the connection from this thread while the worker runs the command; no poll
// may report the programmer absent.
TEST_F(WorkerThread, FrontEndExchangesRaceTheWorker)
{
    engine.usb_load();
    ASSERT_TRUE(connects());
    int polls = 0;
    for (int run = 0; run < 3; ++run) {
        ASSERT_TRUE(eventually([] { return usb_send_func == 0; }));
        ASSERT_EQ(check_app_work_download(), 0u);
        // The second run verifies, the other two program.
        usb_send_func = run == 1 ? cmd_verify : cmd_program;
        while (usb_send_func != 0) {
            const auto status = check_usb_connent_status();
            EXPECT_NE(status.status, connection_absent);
            ++polls;
        }
        EXPECT_EQ(usb_send_func_ret, 0u);
    }
    EXPECT_GT(polls, 0);
}

// The fixture's own engine is stopped, so only the relayed worker checks the connection and asks
// the question.
TEST_F(WorkerThread, UpdateOfferIsAnsweredOnTheFrontEndThread)
{
    engine.usb_Colse();
    question_relay relay;
    usb_send relayed(relay, clock);
    sim().set("version", "H100");
    mainCore_buff[0x1FFF6] = 9;
    // The operator declines the offer; connects() must still succeed and exactly one confirmation
    // is recorded.
    desk.confirm_answer = false;
    relayed.usb_load();
    ASSERT_TRUE(eventually([&] {
        advance(100);
        // The question is answered on this thread; the counter moves 100 ms per try so the
        // worker's first check comes.
        return relay.serve(desk);
    }));
    ASSERT_TRUE(connects());
    EXPECT_EQ(desk.confirmations.size(), 1u);
    relay.close();
    relayed.usb_Colse();
    // The byte is shared by later tests, so the value set above is put back.
    mainCore_buff[0x1FFF6] = 0;
}

}  // namespace
}  // namespace vnt::test
