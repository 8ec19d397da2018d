#include "ui/chip_dialogs/window_desk.h"

#include "core/globals.h"
#include "ui/chip_dialogs/dialog_text.h"
#include "ui/chip_dialogs/pins_dialog.h"
#include "ui/chip_dialogs/read_id_dialog.h"
#include "ui/common/dialogs.h"

namespace vnt::ui {
namespace {

bool job_in_chinese() { return job_language() == 1; }

}  // namespace

bool window_desk::confirm(const msgData_def& question)
{
    return asker_.ask_yes_no(parent_, {message_style::plain, text_of(question.title),
                                       text_of(question.line1) + QLatin1Char('\n') + text_of(question.line2)});
}

id_answer window_desk::ask_id_mismatch(const id_question& question)
{
    return ui::ask_id_mismatch(asker_, question, job_in_chinese(), parent_);
}

pins_answer window_desk::ask_pins(const pins_question& question)
{
    return ui::ask_pins(asker_, question, job_in_chinese(), parent_);
}

}  // namespace vnt::ui
