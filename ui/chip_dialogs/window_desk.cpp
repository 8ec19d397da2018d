/*
 * Implements the window's operator_desk by handing each question to a shared ask helper with the
 * window's dialogs object and parent, choosing Chinese captions whenever the message language
 * calls for them. Unprotect questions can be answered Yes without showing any box.
 */
#include "ui/chip_dialogs/window_desk.h"

#include "app/language_switch.h"
#include "app/models/captions.h"
#include "app/unprotect_choice.h"
#include "ui/chip_dialogs/pins_dialog.h"
#include "ui/chip_dialogs/read_id_dialog.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/option_dialogs/message_boxes.h"

namespace vnt::ui {
namespace {

bool job_in_chinese() { return dialog_captions_chinese(app::message_language()); }

}  // namespace

bool window_desk::confirm(const msgData_def& question)
{
    return ask_two_line(asker_, parent_, question, job_in_chinese());
}

id_answer window_desk::ask_id_mismatch(const id_question& question)
{
    return ui::ask_id_mismatch(asker_, question, job_in_chinese(), parent_);
}

pins_answer window_desk::ask_pins(const pins_question& question)
{
    return ui::ask_pins(asker_, question, job_in_chinese(), parent_);
}

bool window_desk::ask_unprotect(const unprotect_question& question)
{
    // Checked before the box is built, so a run set to unprotect never shows it.
    if (app::unprotect_without_asking())
        return true;
    const auto box = app::unprotect_question_box(question, job_in_chinese());
    // The last field sets enter_says_no, so Enter answers No and the chip stays protected.
    return asker_.ask_yes_no(parent_, {message_style::warning, qs(box.title), qs(box.text), true});
}

}  // namespace vnt::ui
