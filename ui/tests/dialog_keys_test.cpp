// The keys of every dialog: Escape gives the answer that closing the window
// gives, and in a question Enter gives the answer that changes nothing,
// whatever button the operator would reach first.
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

#include "app/device_change.h"
#include "app/tests/app_fixture.h"
#include "engine/operator_desk.h"
#include "ui/chip_dialogs/pins_dialog.h"
#include "ui/chip_dialogs/read_id_dialog.h"
#include "ui/chip_dialogs/select_device_dialog.h"
#include "ui/chip_dialogs/window_desk.h"
#include "ui/common/dialogs.h"
#include "ui/common/testing/scripted_dialogs.h"
#include "ui/main_window/password_dialog.h"
#include "ui/option_dialogs/manual_window.h"
#include "ui/option_dialogs/message_boxes.h"
#include "ui/update_dialogs/driver_dialog.h"

namespace vnt::ui {
namespace {

// One dialog under test. open builds a fresh dialog for each check, because every check closes the
// dialog it used. on_close is the answer expected after closing, after Escape and, for questions,
// after both Enter keys.
struct dialog_case {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> open;
    // The answer a result code stands for, as the dialog's caller reads it.
    std::function<std::string(const QDialog&)> answer;
    std::string on_close;   // what the frame's close button gives, and so Escape
    bool question = false;  // Enter gives the same: the answer that changes nothing
};

std::string accepted_or_not(const QDialog& dialog)
{
    return dialog.result() == QDialog::Accepted ? "accepted" : "rejected";
}

// The cast holds only for cases whose dialog is a QMessageBox. A click on any button other than
// Yes reads as no.
std::string message_box_answer(const QDialog& box)
{
    const auto* shown = static_cast<const QMessageBox*>(&box);
    return shown->clickedButton() == shown->button(QMessageBox::Yes) ? "yes" : "no";
}

// The key as the operator gives it: to whatever has the focus in the window.
std::string after_key(const dialog_case& c, Qt::Key key)
{
    const auto dialog = c.open();
    dialog->show();
    // The key goes to the focused widget, so a focused button or field that takes Escape or Enter
    // is part of the check. The dialog itself gets the key only when nothing has focus.
    QWidget* focus = dialog->focusWidget();
    QTest::keyClick(focus ? focus : dialog.get(), key);
    EXPECT_FALSE(dialog->isVisible()) << c.name << ": the key closes the window";
    return c.answer(*dialog);
}

std::string after_closing(const dialog_case& c)
{
    const auto dialog = c.open();
    dialog->show();
    // close() takes the path of the frame's close button, which QDialog turns into reject(). This
    // gives the answer that Escape and Enter are compared with.
    dialog->close();
    return c.answer(*dialog);
}

class DialogKeys : public app::test::data_tree_test {
protected:
    void SetUp() override
    {
        data_tree_test::SetUp();
        // Every case needs start-up to have applied a device; otherwise the assertion ends the
        // test before any dialog opens.
        ASSERT_TRUE(app::start_up().device.applied);
    }

    testing::scripted_dialogs asker;
    steady_engine_clock clock;
};

TEST_F(DialogKeys, EscapeGivesWhatClosingGivesAndEnterInAQuestionChangesNothing)
{
    const msgData_def firmware_offer{"Firmware", "Current version 100, new version 130", "Update the programmer now?"};
    // The unprotect message is the one window_desk sends to the scripted asker. The test therefore
    // shows the same message the desk would, and exactly one must have been recorded.
    window_desk desk(asker, nullptr);
    desk.ask_unprotect({"BP0=1", "upper 1/8 protected"});
    ASSERT_EQ(asker.messages.size(), 1);
    const message unprotect = asker.messages.front();

    const dialog_case cases[] = {
        {"two-line question (firmware update offer)",
         [&] { return std::make_unique<two_line_box>(firmware_offer, false); }, accepted_or_not, "rejected", true},
        {"pin contact question",
         [] {
             return std::make_unique<pins_dialog>(pins_question{0x0F, 1, 8}, false);
         },
         [](const QDialog& d) { return std::to_string(int(pins_answer_of(d.result()))); },
         std::to_string(int(pins_answer::cancel)), true},
        {"chip ID question with Save offered",
         [] {
             return std::make_unique<read_id_dialog>(id_question{0xEF4018, 0, true}, true);
         },
         [](const QDialog& d) { return std::to_string(int(id_answer_of(d.result()))); },
         std::to_string(int(id_answer::end)), true},
        {"unprotect question", [&] { return yes_no_box(nullptr, unprotect); }, message_box_answer, "no", true},
        {"one-line notice", [] { return std::make_unique<notice_box>(QStringLiteral("Scan done"), false); },
         accepted_or_not, "rejected", false},
        {"device selection", [&] { return std::make_unique<select_device_dialog>(clock, false); },
         [](const QDialog& d) {
             // The answer of the device dialog is its own selection result, not the QDialog result
             // code.
             return std::to_string(int(static_cast<const select_device_dialog&>(d).result_of_selection()));
         },
         std::to_string(int(selection_result::closed)), false},
        {"manual", [&] { return std::make_unique<manual_window>(app_dir() / "VANTO561_en.html", false); },
         accepted_or_not, "rejected", false},
        {"USB access",
         [] {
             // Only keys and closing are tried on this dialog, so the install button is never
             // pressed and this installer path is never checked or run.
             driver_setup setup;
             setup.installer = "/nonexistent";
             return std::make_unique<driver_dialog>(setup);
         },
         accepted_or_not, "rejected", false},
        {"password", [] { return std::make_unique<password_dialog>(nullptr, password_purpose::lock, false); },
         accepted_or_not, "rejected", false},
    };
    // Each call opens its own dialog, so one answer cannot carry over into the next. Return and
    // keypad Enter are separate keys and are tried only on questions.
    for (const auto& c : cases) {
        EXPECT_EQ(after_closing(c), c.on_close) << c.name;
        EXPECT_EQ(after_key(c, Qt::Key_Escape), c.on_close) << c.name << ": Escape";
        if (c.question) {
            EXPECT_EQ(after_key(c, Qt::Key_Return), c.on_close) << c.name << ": Enter";
            EXPECT_EQ(after_key(c, Qt::Key_Enter), c.on_close) << c.name << ": Enter on the keypad";
        }
    }
}

}  // namespace
}  // namespace vnt::ui
