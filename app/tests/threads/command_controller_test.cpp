// The command controller over the running engine: refusals, the
// end-of-command actions of each code, questions answered on the front
// end's thread, and closing while a question is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <thread>

#include "app/image_origin.h"
#include "app/tests/engine_fixture.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/stopwatch.h"
#include "engine/message_list.h"
#include "engine/read_twice.h"
#include "files/image_commands.h"
#include "files/image_rules.h"

namespace vnt::app::test {
namespace {

class Controller : public engine_fixture {};

// Each command ends with one elapsed-time line starting with TIME: .
bool is_time_line(const log_line& l) { return l.text.starts_with("TIME: "); }

TEST_F(Controller, RefusesWhileDisconnectedAndWhileACommandIsUnderWay)
{
    // Without a started engine, run refuses at once with the not-connected line.
    EXPECT_EQ(controller.run({cmd_erase}), (log_line{log_colour::ng, "usb not Connent !"}));

    start_engine();
    // The erase is accepted. While it runs, a second command and a device change are both refused,
    // and both clear once news reports the erase finished.
    ASSERT_FALSE(controller.run({cmd_erase}));
    EXPECT_EQ(controller.run({cmd_program}), (log_line{log_colour::ng, "usb busy Sending!"}));
    EXPECT_TRUE(changes.keep_device().refusal.has_value());
    ASSERT_TRUE(eventually([&] {
        collect(controller.news());
        return finished.has_value();
    }));
    EXPECT_EQ(finished->code, static_cast<std::uint32_t>(cmd_erase));
    EXPECT_FALSE(controller.busy());
    EXPECT_FALSE(changes.keep_device().refusal.has_value());
}

TEST_F(Controller, ProgrammerInformationArrivesWithTheNews)
{
    // Unlike run, the info request is accepted without a connection; the not-connected line
    // arrives with the news.
    ASSERT_FALSE(controller.show_programmer_info());
    ASSERT_TRUE(eventually([&] {
        collect(controller.news());
        return !controller.busy();
    }));
    EXPECT_EQ(log, (log_lines{{log_colour::ng, "usb not Connent !"}}));

    start_engine();
    // Cleared so the checks see only the information lines, from app type to Memory Size.
    log.clear();
    ASSERT_FALSE(controller.show_programmer_info());
    EXPECT_TRUE(controller.busy());
    EXPECT_EQ(controller.show_programmer_info(), (log_line{log_colour::ng, "usb busy Sending!"}));
    ASSERT_TRUE(eventually([&] {
        collect(controller.news());
        return !controller.busy();
    }));
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log.front().text.starts_with("app type: "));
    EXPECT_TRUE(log.back().text.starts_with("Memory Size: "));
}

TEST_F(Controller, AnExchangeOnTheJobHoldsOffChangesUntilItsResultIsIn)
{
    std::atomic<bool> release{false};
    bool delivered = false;
    // The job spins until released, then returns a callable that the controller runs when news
    // delivers the result.
    const auto job = [&]() -> exchange_result {
        while (!release)
            std::this_thread::yield();
        return [&] { delivered = true; };
    };
    // An exchange that uses the job holds off device changes, and any second exchange is refused
    // while one runs, whatever its uses_job flag.
    ASSERT_FALSE(controller.run_exchange(job, true));
    EXPECT_EQ(changes.keep_device().refusal, (log_line{log_colour::ng, "usb busy Sending!"}));
    EXPECT_EQ(controller.run_exchange(job, false), (log_line{log_colour::ng, "usb busy Sending!"}));

    release = true;
    // Only after news applies the result is the callable run and device changes allowed again.
    ASSERT_TRUE(eventually([&] {
        controller.news();
        return !controller.busy();
    }));
    EXPECT_TRUE(delivered);
    EXPECT_TRUE(changes.keep_device().done());
}

TEST_F(Controller, ANewCommandWaitsUntilTheLastOneIsShown)
{
    // As the worker leaves a finished command before the next news pass.
    UsbConnectStatus = 1;
    // Sets the erase's message, code and taken count directly, with no engine running.
    msglist.start("Erase OK!", 0);
    usb_send_func_bank = cmd_erase;
    ++usb_send_func_taken;
    // Gives the buffer content, so the program below is refused only for being busy.
    ASSERT_TRUE(changes.edit_image([] { return true; }).done());
    EXPECT_EQ(controller.run({cmd_program}), (log_line{log_colour::ng, "usb busy Sending!"}));

    // Once news shows the erase, its message is the first log line and program is accepted.
    collect(controller.news());
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(log.front().text, "Erase OK!");
    EXPECT_FALSE(controller.run({cmd_program}));
}

TEST_F(Controller, EndOfCommandActionsFollowTheCode)
{
    start_engine();
    // Read reports a buffer checksum, read ID adds its ID line, and erase does neither. Every
    // command ends with exactly one time line, and none of them changes the pass and fail
    // counters.
    struct expectation {
        std::uint32_t code;
        bool checksum;
        const char* extra_line;  // besides the elapsed time
    };
    for (const auto& e : {expectation{cmd_read, true, nullptr}, expectation{cmd_read_id, false, "device id = ok!"},
                          expectation{cmd_erase, false, nullptr}}) {
        const auto news = run(e.code);
        ASSERT_TRUE(finished) << e.code;
        EXPECT_EQ(finished->result, 0u) << e.code;
        EXPECT_EQ(news.buffer_sum_text.has_value(), e.checksum) << e.code;
        EXPECT_EQ(std::ranges::count_if(log, is_time_line), 1) << e.code;
        EXPECT_TRUE(is_time_line(log.back())) << e.code;
        if (e.extra_line) {
            EXPECT_TRUE(logged(e.extra_line)) << e.code;
        }
        EXPECT_FALSE(news.counters_changed) << e.code;
    }
}

TEST_F(Controller, AutomaticRunsAreCountedUnlessMassProductionCounts)
{
    start_engine();
    // Automatic runs need buffer content to be accepted.
    ASSERT_TRUE(changes.edit_image([] { return true; }).done());
    // The one counted run goes to ok or to fail by its result, whichever it is.
    EXPECT_TRUE(run(cmd_auto).counters_changed);
    EXPECT_EQ(controller.ok_number() + controller.fail_number(), 1u);
    const bool passed = finished->result == 0;
    EXPECT_EQ(controller.ok_number(), passed ? 1u : 0u);

    // With mass production on, the controller leaves its counters alone.
    controller.set_mass_production(true);
    EXPECT_FALSE(run(cmd_auto).counters_changed);
    EXPECT_EQ(controller.ok_number() + controller.fail_number(), 1u);
}

class ControllerImage : public engine_fixture {
protected:
    void SetUp() override
    {
        engine_fixture::SetUp();
        // image.bin holds 0x1000 bytes of 0x5A.
        std::ofstream(file("image.bin"), std::ios::binary) << std::string(0x1000, '\x5A');
        start_engine();
    }

    // The four flags fill auto_steps in the order erase, blank check, program, verify.
    void set_steps(std::array<std::uint8_t, 4> erase_blank_program_verify)
    {
        ASSERT_TRUE(
            changes.apply([&] { std::ranges::copy(erase_blank_program_verify, wusb.auto_steps().begin()); }).done());
    }
    void load_image() { ASSERT_TRUE(changes.load_image(file("image.bin"), filter_bin).view.file.loaded); }
};

TEST_F(ControllerImage, JobsThatWriteOrCompareTheImageAreRefusedWhileTheBufferHoldsNothing)
{
    // With nothing loaded, program is refused, and so is an automatic run with its program or
    // verify step on. Erase and an automatic run that only erases and blank-checks go ahead.
    const log_line no_data{log_colour::ng, "The buffer holds no data: load a file or read a chip first !"};
    struct {
        const char* what;
        std::uint32_t code;
        std::array<std::uint8_t, 4> steps;
        bool refused;
    } const cases[] = {
        {"Program", cmd_program, {1, 0, 1, 1}, true},       {"Auto with Program", cmd_auto, {1, 0, 1, 0}, true},
        {"Auto with Verify", cmd_auto, {0, 0, 0, 1}, true}, {"Auto erasing", cmd_auto, {1, 1, 0, 0}, false},
        {"Erase", cmd_erase, {1, 0, 1, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        set_steps(c.steps);
        // The taken counter before the run shows that a refusal sent nothing.
        const std::uint32_t taken = usb_send_func_taken;
        run(c.code);
        if (c.refused) {
            EXPECT_EQ(log, log_lines{no_data});
            EXPECT_FALSE(controller.busy()) << "nothing is sent";
            EXPECT_EQ(usb_send_func_taken.load(), taken);
        } else {
            ASSERT_TRUE(finished);
            EXPECT_EQ(finished->result, 0u);
        }
    }

    // An edit by hand is content; an edit that changed nothing is not.
    ASSERT_TRUE(changes.edit_image([] { return false; }).done());
    // An edit that reports no change leaves the buffer without content, so program is still
    // refused. An edit that sets a byte counts as content.
    EXPECT_EQ(controller.run({cmd_program}), no_data);
    ASSERT_TRUE(changes
                    .edit_image([] {
                        UserBuff[0] = 0x12;
                        return true;
                    })
                    .done());
    run(cmd_program);
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->result, 0u);
}

TEST_F(ControllerImage, AReadMakesTheChipTheOriginAndAFailedOneMarksTheBufferEdited)
{
    // A whole read makes the chip the origin. A read failing after its first block keeps the file
    // origin but marks it edited, and one failing before any block leaves the origin untouched. A
    // new checksum is shown only when the chip became the origin or the buffer was edited.
    struct {
        const char* what;
        const char* faults;
        image_source source;
        bool edited;
    } const cases[] = {
        {"a whole read", "", image_source::chip, false},
        {"a read failing after its first block", "lost-reply on=read nth=2", image_source::file, true},
        {"a read failing before any block", "lost-reply on=read", image_source::file, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the loaded file.
        load_image();
        sim().set("faults", c.faults);
        const auto news = run(cmd_read);
        // Faults are cleared at once so the next case reads normally.
        sim().set("faults", "");
        ASSERT_TRUE(finished);
        EXPECT_EQ(finished->result == 0, c.source == image_source::chip);
        EXPECT_EQ(buffer_origin().source, c.source);
        EXPECT_EQ(buffer_origin().edited, c.edited);
        EXPECT_EQ(news.buffer_sum_text.has_value(), c.source == image_source::chip || c.edited);
    }
}

TEST_F(ControllerImage, AnUnplugDuringProgramSaysSoAndTheConnectionFollows)
{
    load_image();
    // An unplug during writing gives the Program Fail! line, followed directly by a red Programmer
    // Unplugged! line, and the connection shows 0.
    sim().set("faults", "unplug on=write");
    run(cmd_program);
    ASSERT_TRUE(finished);
    EXPECT_NE(finished->result, 0u);
    const auto failed = std::ranges::find(log, std::string("Program Fail!"), &log_line::text);
    ASSERT_NE(failed, log.end());
    ASSERT_NE(failed + 1, log.end());
    EXPECT_EQ(failed[1], (log_line{log_colour::ng, "Programmer Unplugged!"}));
    EXPECT_EQ(UsbConnectStatus.load(), 0u) << "shown disconnected as the command ends";

    sim().set("faults", "");
    // Plugging back in and waiting for the connection to settle lets the next program pass with no
    // unplugged line.
    sim().set("plugged", "1");
    await_settled();
    run(cmd_program);
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->result, 0u);
    EXPECT_FALSE(logged("Programmer Unplugged!"));
}

TEST_F(ControllerImage, AReadWhoseTwoPassesDifferLeavesNoImageWithARedLine)
{
    load_image();
    // Reading twice with random bit flips from a fixed seed makes the two passes differ the same
    // way on every run.
    set_read_twice(true);
    sim().set("faults", "flip rate=0.0001 seed=1");
    const auto news = run(cmd_read);
    sim().set("faults", "");
    // Restored before the asserts so a failing check does not leave faults or double reads on for
    // later tests.
    set_read_twice(false);
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->result, static_cast<std::uint32_t>(reads_differ_result));
    // The buffer is left without an image, so a later program is refused.
    EXPECT_FALSE(buffer_origin().holds_data());
    ASSERT_FALSE(news.lines.empty());
    EXPECT_EQ(news.lines.back(),
              (log_line{log_colour::ng, "The two reads of the chip differ: the buffer holds no image !"}));
    EXPECT_EQ(controller.run({cmd_program}),
              (log_line{log_colour::ng, "The buffer holds no data: load a file or read a chip first !"}));
}

TEST_F(ControllerImage, TheProductionImageOfARunNamesOnlyAFileAndMarksItEdited)
{
    // Erase, program and verify. After a chip read, the automatic run logs no file, only the
    // buffer checksum.
    set_steps({1, 0, 1, 1});
    run(cmd_read);
    run(cmd_auto);
    ASSERT_TRUE(finished);
    EXPECT_EQ(controller.last_auto_image().file, "") << "after a chip read";
    EXPECT_EQ(controller.last_auto_image().checksum, userDataCheckSum());

    load_image();
    run(cmd_auto);
    // From a loaded file the path is logged, with (edited) added once a byte is changed by hand.
    EXPECT_EQ(controller.last_auto_image().file, file("image.bin").string());
    ASSERT_TRUE(changes
                    .edit_image([] {
                        UserBuff[1] = 0;
                        return true;
                    })
                    .done());
    run(cmd_auto);
    EXPECT_EQ(controller.last_auto_image().file, file("image.bin").string() + " (edited)");
}

// Answers the ID question on whatever thread asks it, noting which.
class id_desk final : public operator_desk {
public:
    // Confirmations and pin questions get fixed answers; only the ID question is recorded.
    bool confirm(const msgData_def&) override { return false; }
    id_answer ask_id_mismatch(const id_question&) override
    {
        // Records the asking thread and runs the during hook before answering.
        asked_on = std::this_thread::get_id();
        if (during)
            during();
        return answer;
    }
    pins_answer ask_pins(const pins_question&) override { return pins_answer::cancel; }

    std::thread::id asked_on;
    id_answer answer = id_answer::save;
    std::function<void()> during;
};

class ControllerQuestions : public engine_fixture {
protected:
    void SetUp() override
    {
        // The database ID 0x123456 differs from the one the chip reports, and ID checking is on,
        // so erase raises the mismatch question.
        engine_fixture::SetUp();
        // The database expects another ID than the chip answers.
        ASSERT_TRUE(changes
                        .apply([] {
                            devi.set_chip_id(database_id);
                            wusb.set_check_id(1);
                            wusb.set_id_fail_action(0);
                        })
                        .done());
        start_engine();
    }

    static constexpr std::uint32_t database_id = 0x123456;
    id_desk answers;
    // A second controller whose questions go to answers. It shares the fixture's changes, engine,
    // relay and clock.
    command_controller asking{changes, engine, relay, answers, clock};
};

TEST_F(ControllerQuestions, SaveIsAnsweredAndStoredOnTheFrontEndThread)
{
    // The question must be asked on this thread, the one calling news, and save must store the
    // chip's ID in devi, wusb and the database.
    ASSERT_FALSE(asking.run(cmd_erase));
    ASSERT_TRUE(eventually([&] {
        collect(asking.news());
        return finished.has_value();
    }));
    // The log is joined to explain a failed check.
    std::string shown;
    for (const auto& l : log)
        shown += l.text + "\n";
    EXPECT_EQ(answers.asked_on, std::this_thread::get_id()) << shown;
    EXPECT_EQ(finished->result, 0u);
    const std::uint32_t read_id = last_read_chip_id;
    // The IDs must differ, or saving could not be told apart from doing nothing.
    ASSERT_NE(read_id, database_id);
    EXPECT_EQ(devi.chip_id(), read_id);
    EXPECT_EQ(wusb.chip_id(), read_id);
    // Reloading the database shows the ID reached the file, not just memory.
    ASSERT_NE(LoadDeviceFile(), 0u);
    EXPECT_EQ(device(small_chip).record.chip_id(), read_id);
}

TEST_F(ControllerQuestions, ClosingWhileTheQuestionIsOpenReturns)
{
    // The hook closes the controller while the question is open, then answers skip.
    answers.during = [&] { asking.close(); };
    answers.answer = id_answer::skip;
    ASSERT_FALSE(asking.run(cmd_erase));
    // news is pumped so the question is asked on this thread, and the wait ends once the engine
    // stops.
    ASSERT_TRUE(eventually([&] {
        asking.news();
        return !engine.running();
    }));
    // The dialog's late answer went nowhere: the closed dialog ended the command.
    EXPECT_EQ(usb_send_func_ret, 2u);
}

}  // namespace
}  // namespace vnt::app::test
