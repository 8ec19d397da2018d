#include "cli/option_desk.h"

#include <string>

#include "app/models/pin_view.h"
#include "cli/cli_texts.h"
#include "core/hex_text.h"
#include "engine/front_pump.h"

namespace vnt::cli {

bool option_desk::confirm(const msgData_def& question)
{
    out_.print({log_colour::warning, question.title + " " + question.line1});
    out_.print({log_colour::warning, question.line2});
    // The answer matters only for the update offer; the other box is a notice.
    return options_.update;
}

id_answer option_desk::ask_id_mismatch(const id_question& question)
{
    out_.print({log_colour::warning, id_pair_text(question.read_id, question.database_id)});
    id_answer answer = options_.on_id_mismatch;
    if (answer == id_answer::save && !question.save_enabled) {
        out_.print({log_colour::warning, txt::say(txt::id_not_saved)});
        answer = id_answer::end;
    }
    return answer;
}

// The engine has posted the protected bits and range; --unprotect answers.
bool option_desk::ask_unprotect(const unprotect_question&) { return options_.unprotect; }

pins_answer option_desk::ask_pins(const pins_question& question)
{
    out_.print({log_colour::warning, txt::say(txt::pin_map) + decTo2Hex(question.pin_map)});
    const std::string open = pins_without_contact(question.chip_type, question.pin_count, question.pin_map);
    out_.print({log_colour::warning, txt::say(txt::pins_open) + open});
    if (options_.on_pins != pins_answer::retest)
        return options_.on_pins;
    if (retests_ == pin_retests) {
        out_.print({log_colour::warning, txt::say(txt::pins_given_up, {std::to_string(pin_retests)})});
        return pins_answer::cancel;
    }
    ++retests_;
    return pins_answer::retest;
}

}  // namespace vnt::cli
