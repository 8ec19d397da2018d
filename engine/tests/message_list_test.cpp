/*
 * Tests the message list that holds the engine's log lines, and the front pump that turns it into
 * coloured lines, one completion notice per command and progress values. The list keeps at most 20
 * entries, cuts texts to 31 characters on character boundaries and counts how many were shown, so
 * take_unshown returns only new entries. Before each pump test, the FrontPump fixture resets the
 * job block, the engine state and the list. The tests then set the globals a worker command would
 * set and check what display_pass and progress_tick make of them.
 */
#include <gtest/gtest.h>

#include "core/globals.h"
#include "engine/engine_state.h"
#include "engine/front_pump.h"
#include "engine/message_list.h"

namespace vnt {
namespace {

TEST(MessageList, KeepsTwentyEntriesAndDropsTheRest)
{
    funcList_def list;
    list.start("m0", 0);
    // This adds m1 to m24 after m0, 25 entries in all. Only m0 to m19 stay, so later adds are
    // dropped and earlier entries are never pushed out; m19's kind is 19 % 2 = 1.
    for (int i = 1; i < 25; ++i)
        list.add("m" + std::to_string(i), static_cast<std::uint8_t>(i % 2));
    EXPECT_EQ(list.count(), 20u);
    const auto batch = list.take_unshown();
    ASSERT_EQ(batch.entries.size(), 20u);
    EXPECT_EQ(batch.entries.back(), (posted_message{"m19", 1}));
    EXPECT_EQ(list.shown(), 20u);
    EXPECT_TRUE(list.take_unshown().entries.empty());
}

TEST(MessageList, CutsLongTextsAfterThirtyOneCharacters)
{
    struct cut_case {
        std::string text;
        std::string expected;
    };
    // The third text is 20 + 12 = 32 characters, so only 败 is dropped. The fourth is 17 characters
    // but 43 UTF-8 bytes, so it stays whole, which shows the limit counts characters rather than
    // bytes.
    const cut_case cases[] = {
        {std::string(40, 'x'), std::string(31, 'x')},
        {std::string(31, 'y'), std::string(31, 'y')},
        // Chinese characters are cut by character, never inside one.
        {std::string(20, 'a') + "校验安全寄存器 = 失败", std::string(20, 'a') + "校验安全寄存器 = 失"},
        {"核芯文件更新=成功！稍后重插USB", "核芯文件更新=成功！稍后重插USB"},
    };
    funcList_def list;
    // Each start restarts the list, so entry 0 is always the latest text.
    for (const auto& c : cases) {
        list.start(c.text, 0);
        EXPECT_EQ(list.entry(0).text, c.expected);
    }
}

TEST(MessageList, StartRestartsTheListAndItsShownCount)
{
    funcList_def list;
    list.start("first", 0);
    list.add("second", 1);
    list.take_unshown();
    list.start("again", 0);
    const auto batch = list.take_unshown();
    EXPECT_EQ(batch.first, 0u);
    ASSERT_EQ(batch.entries.size(), 1u);
    EXPECT_EQ(batch.entries[0].text, "again");
    // The restart also clears the old second entry.
    EXPECT_EQ(list.entry(1).text, "");
}

TEST(MessageList, ShownCountSetBackPrintsAgainFromThere)
{
    funcList_def list;
    list.start("a", 0);
    list.add("b", 0);
    list.add("c", 1);
    list.take_unshown();
    // Moving the shown count back to 1 makes the next batch start at index 1 and hold b and c
    // again.
    list.set_shown(1);
    const auto batch = list.take_unshown();
    EXPECT_EQ(batch.first, 1u);
    EXPECT_EQ(batch.entries.size(), 2u);
}

class FrontPump : public ::testing::Test {
protected:
    void SetUp() override
    {
        wusb.clear();
        reset_engine_state();  // after the job block: the language copy follows it
        // Starting with an empty line and taking it leaves the pump nothing unshown at the start
        // of a test.
        msglist.start("", 0);
        msglist.take_unshown();
        pump = front_pump{};  // counts commands from the state just reset
    }

    front_pump pump;
};

TEST_F(FrontPump, PrintsMessagesThenFinishesTheCommandOnce)
{
    usb_send_func = cmd_erase;
    msglist.start("Erase Start..", 0);
    // The code is still pending, so the line is printed in the ok colour and nothing finishes.
    auto out = pump.display_pass();
    ASSERT_EQ(out.lines.size(), 1u);
    EXPECT_EQ(out.lines[0], (log_line{log_colour::ok, "Erase Start.."}));
    EXPECT_FALSE(out.finished);

    msglist.add("Erase Fail!", 1);
    // These lines copy what a worker does on finishing: raise the taken count, keep the code in
    // the bank with its result and clear the pending code. The next pass prints the failure line
    // in ng and a TIME line, and reports the banked code and result once.
    ++usb_send_func_taken;
    usb_send_func_bank = cmd_erase;
    usb_send_func_ret = 4;
    usb_send_func = cmd_none;
    out = pump.display_pass();
    ASSERT_EQ(out.lines.size(), 2u);
    EXPECT_EQ(out.lines[0].colour, log_colour::ng);
    EXPECT_EQ(out.lines[1].text.rfind("TIME: ", 0), 0u);
    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.finished->code, cmd_erase);
    EXPECT_EQ(out.finished->result, 4u);
    EXPECT_FALSE(pump.display_pass().finished);
}

TEST_F(FrontPump, NoElapsedTimeAfterAFirmwareUpdate)
{
    msglist.start("Updata Core File", 0);
    // A non-zero downlod_off_time suppresses the TIME line, so only the message line is printed.
    downlod_off_time = 1;
    ++usb_send_func_taken;
    const auto out = pump.display_pass();
    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.lines.size(), 1u);
}

TEST_F(FrontPump, LinesOfNoCommandFinishNothing)
{
    // A finished automatic run, then a preparation that fails and starts
    // nothing: its lines are printed, the run is not counted again.
    usb_send_func_bank = cmd_auto;
    ++usb_send_func_taken;
    msglist.start("Auto Program Start..", 0);
    ASSERT_TRUE(pump.display_pass().finished);

    msglist.start("download APP = Fail !", 0);
    const auto out = pump.display_pass();
    EXPECT_EQ(out.lines, (log_lines{{log_colour::ok, "download APP = Fail !"}}));
    EXPECT_FALSE(out.finished);
    EXPECT_FALSE(pump.batch_open());
}

TEST_F(FrontPump, ReadIdOutcomeFollowsTheMessages)
{
    const auto ok = log_colour::ok;
    const auto ng = log_colour::ng;
    // A NOR ID must match in full. The NAND case passes although the low byte differs, and a
    // non-zero first argument gives a single error line. Language 1 switches every text.
    EXPECT_EQ(read_id_lines(0, chip_spi_nor, 0xEF4017, 0xEF4017),
              (log_lines{{ok, "Read chip ID: 00EF 4017, Librarb chip ID: 00EF 4017"}, {ok, "device id = ok!"}}));
    EXPECT_EQ(read_id_lines(0, chip_spi_nor, 0xEF4018, 0xEF4017),
              (log_lines{{ng, "Read chip ID: 00EF 4018, Librarb chip ID: 00EF 4017"}, {ng, "device id = Fail!"}}));
    EXPECT_EQ(read_id_lines(0, chip_spi_nand, 0xC8F148, 0xC8F100),
              (log_lines{{ok, "Read chip ID: 00C8 F148, Librarb chip ID: 00C8 F100"}, {ok, "device id = ok!"}}));
    EXPECT_EQ(read_id_lines(1, chip_spi_nor, 0, 0), (log_lines{{ng, "read device id error!"}}));
    set_job_language(1);
    EXPECT_EQ(read_id_lines(0, chip_spi_nor, 0xEF4017, 0xEF4017),
              (log_lines{{ok, "读芯片ID: 00EF 4017, 芯片库ID: 00EF 4017"}, {ok, "芯片ID = ok!"}}));
}

TEST_F(FrontPump, ElapsedTimeLineIsCutToTwelveCharacters)
{
    EXPECT_EQ(elapsed_time_line(1.5).text, "TIME: 1.5 Sec");
    // The time is cut so that "TIME: 1.2345" is twelve characters; the unit comes after the cut.
    EXPECT_EQ(elapsed_time_line(1.23456789).text, "TIME: 1.2345 Sec");
    set_job_language(1);
    EXPECT_EQ(elapsed_time_line(2).text, "TIME: 2 秒");
}

TEST_F(FrontPump, ProgressAboveHundredShowsNinetyNine)
{
    usb_progress_value = 130;
    // The value shown is clamped to 99, and the clamp is never written back to usb_progress_value.
    EXPECT_EQ(pump.progress_tick(), 99u);
    EXPECT_EQ(pump.progress_tick(), 99u);
    EXPECT_EQ(usb_progress_value, 130u);  // the worker's value is the worker's
}

// The erase animation moves the bar's copy; the worker's next value replaces it.
TEST_F(FrontPump, AnimationMovesTheShownCopyUntilTheWorkerMovesOn)
{
    usb_send_func = cmd_erase;
    std::uint32_t shown = 0;
    // With the worker's value at 0 and an erase pending, 50 ticks bring the shown value to 10. The
    // worker's own value stays 0 until it moves to 60, which the bar then takes.
    for (int tick = 0; tick < 50; ++tick)
        shown = pump.progress_tick();
    EXPECT_EQ(shown, 10u);
    EXPECT_EQ(usb_progress_value, 0u);
    usb_progress_value = 60;
    EXPECT_EQ(pump.progress_tick(), 60u);
    usb_send_func = cmd_none;
}

// The erase animation pulls a late 98 back to 1 while the code is still
// pending; once the command is over the bar shows the worker's last value,
// and the next command starts again from 0.
TEST_F(FrontPump, TheBarEndsWhereTheWorkerLeftItAndTheNextCommandStartsAtZero)
{
    usb_send_func = cmd_erase;
    usb_progress_value = 98;
    std::uint32_t shown = 0;
    for (int tick = 0; tick < 5; ++tick)
        shown = pump.progress_tick();
    EXPECT_EQ(shown, 1u);
    usb_send_func = cmd_none;
    EXPECT_EQ(pump.progress_tick(), 98u);
    // restart_progress clears both the shown value and the worker's value.
    pump.restart_progress();
    EXPECT_EQ(pump.progress_tick(), 0u);
    EXPECT_EQ(usb_progress_value, 0u);
}

}  // namespace
}  // namespace vnt
