// The window's answers to the worker's questions, asked during a real
// automatic run on the simulator and served by the controller's news pass.
#include <QPushButton>

#include "app/tests/engine_fixture.h"
#include "app/unprotect_choice.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/wusb.h"
#include "engine/texts.h"
#include "ui/chip_dialogs/dialog_text.h"
#include "ui/chip_dialogs/pins_dialog.h"
#include "ui/chip_dialogs/read_id_dialog.h"
#include "ui/chip_dialogs/window_desk.h"
#include "ui/common/testing/scripted_dialogs.h"

namespace vnt::ui {
namespace {

// Wraps the engine fixture with a window_desk over scripted dialogs and a controller that sends
// the engine's questions to that desk.
class WindowDesk : public app::test::engine_fixture {
protected:
    void SetUp() override
    {
        engine_fixture::SetUp();
        // Only the checks and an erase: the run's result is the checks' result.
        ASSERT_TRUE(changes
                        .apply([] {
                            wusb.set_check_id(1);
                            wusb.set_id_fail_action(0);
                            wusb.set_check_pins(1);
                            // Clearing every step first leaves erase as the only auto step.
                            std::ranges::fill(wusb.auto_steps(), 0);
                            wusb.auto_steps()[step_erase] = 1;
                        })
                        .done());
        // The engine starts only after the settings above are applied.
        start_engine();
    }

    void run_auto()
    {
        // Goes through window_controller so that questions reach `window` and its scripted asker;
        // later checks dereference `finished`.
        run(cmd_auto, window_controller);
        ASSERT_TRUE(finished);
    }

    // Members are built in declaration order, and each one takes a reference to the one before it,
    // so this order must stay.
    testing::scripted_dialogs asker;
    window_desk window{asker, nullptr};
    app::command_controller window_controller{changes, engine, relay, window, clock};
};

TEST_F(WindowDesk, IdMismatchAnswersGiveTheirOutcomes)
{
    // A nonzero ID keeps the save case apart from the stored 0 of the other cases.
    const std::uint32_t chip_id = device(app::test::small_chip).record.chip_id();
    ASSERT_NE(chip_id, 0u);
    const struct {
        id_answer answer;
        bool passes;
        std::uint32_t stored_id;
    } cases[] = {{id_answer::end, false, 0}, {id_answer::skip, true, 0}, {id_answer::save, true, chip_id}};
    for (const auto& c : cases) {
        const int answer = static_cast<int>(c.answer);
        // The database holds no ID yet, so the box offers Save.
        ASSERT_TRUE(changes.save_chip_id(0)) << answer;
        // The dialog's result code is the id_answer value cast to int.
        asker.modal_results = {answer};
        bool save_offered = false;
        // A result is queued, so run_modal returns it after this look rather than the dialog's own
        // result.
        asker.on_modal = [&](QDialog& dialog) {
            ASSERT_NE(dynamic_cast<read_id_dialog*>(&dialog), nullptr);
            save_offered = dialog.findChild<QPushButton*>("save")->isEnabled();
        };
        run_auto();
        EXPECT_TRUE(save_offered) << answer;
        EXPECT_EQ(asker.modal_titles.size(), 1) << answer;
        // Cleared so the next case counts its own dialogs.
        asker.modal_titles.clear();
        EXPECT_EQ(finished->result == 0, c.passes) << answer;
        // The read-ID failure text appears in the log only when the run fails.
        EXPECT_EQ(logged(std::string(txt::read_id_fail.en)), !c.passes) << answer;
        EXPECT_EQ(devi.chip_id(), c.stored_id) << answer;
        EXPECT_EQ(wusb.chip_id(), c.stored_id) << answer;
        // Reloads the device file so the saved ID is checked as stored, not only as held in
        // memory.
        ASSERT_NE(LoadDeviceFile(), 0u);
        EXPECT_EQ(device(app::test::small_chip).record.chip_id(), c.stored_id) << answer;
    }
}

TEST_F(WindowDesk, OpenPinIsShownRedAndRetestAfterTheFixContinues)
{
    sim().set("faults", "open-pin pin=3");
    asker.modal_results = {static_cast<int>(pins_answer::retest)};
    QColor pin3;
    // Reads pin 3's colour while the dialog is open, then removes the fault so that the queued
    // retest passes.
    asker.on_modal = [&](QDialog& dialog) {
        const auto* socket = dialog.findChild<socket_view*>();
        ASSERT_NE(socket, nullptr);
        pin3 = socket->pin_colour(3);
        sim().set("faults", "");
    };
    run_auto();
    EXPECT_EQ(pin3, colour_of(marker_colour(pin_marker::open_circuit)));
    // A second dialog would mean the retest still found the pin open.
    EXPECT_EQ(asker.modal_titles.size(), 1) << "the retest passed";
    EXPECT_EQ(finished->result, 0u);
}

TEST_F(WindowDesk, AProtectedChipIsAskedAboutUnlessTheAutoPageSaysUnprotect)
{
    sim().set("chip", "W25Q64JV");
    ASSERT_TRUE(changes.choose_device(device("W25Q64JV")).done());
    ASSERT_TRUE(changes
                    .apply([] {
                        std::ranges::fill(wusb.auto_steps(), 0);
                        // Erase stays the only auto step for this device as well.
                        wusb.auto_steps()[step_erase] = 1;
                    })
                    .done());
    // The register contents the simulator reports; the message checked below is what they produce.
    sim().set("regs", "1C 02 60");

    // No yes/no answer is queued, so the scripted asker answers No.
    run_auto();
    ASSERT_EQ(asker.messages.size(), 1);
    EXPECT_EQ(asker.messages[0].title, QStringLiteral("The chip is write-protected"));
    EXPECT_TRUE(asker.messages[0].text.contains(QStringLiteral("whole chip protected: 000000-7FFFFF")));
    EXPECT_TRUE(asker.messages[0].text.endsWith(QStringLiteral("Remove the protection and go on?")));
    EXPECT_TRUE(asker.messages[0].enter_says_no);
    EXPECT_NE(finished->result, 0u) << "No: the chip stays protected and nothing is erased";

    ASSERT_EQ(app::keep_unprotect_without_asking(true), "");
    // Same run with the setting on: the question is skipped and the protection is removed.
    run_auto();
    // Still the single message from the first run.
    EXPECT_EQ(asker.messages.size(), 1) << "mass production asks nothing";
    EXPECT_EQ(finished->result, 0u);
    EXPECT_TRUE(logged("Write protection removed for"));
}

TEST_F(WindowDesk, TwoLineQuestionGoesToTheTwoLineBox)
{
    asker.modal_results = {QDialog::Accepted};
    // One Accepted is queued, so the first call returns true. The second finds the queue empty and
    // gets Rejected.
    EXPECT_TRUE(window.confirm({"Title", "first", "second"}));
    ASSERT_EQ(asker.modal_titles.size(), 1);
    EXPECT_EQ(asker.modal_titles[0], "Title");
    EXPECT_FALSE(window.confirm({"Title", "first", "second"})) << "closed: Cancel";
}

}  // namespace
}  // namespace vnt::ui
