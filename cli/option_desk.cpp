/*
 * Implements operator_desk by answering each engine question from the command-line options instead
 * of asking anyone. Each question is recorded with the answer it got through terminal::answered or
 * print_as, so JSON mode yields a "question" event. Two answers are adjusted. A save answer to an
 * ID mismatch becomes end when saving is not enabled. A retest for open pins is granted
 * pin_retests times over the desk's life and then becomes cancel.
 */
#include "cli/option_desk.h"

#include <string>

#include "app/models/pin_view.h"
#include "cli/cli_texts.h"
#include "cli/json_text.h"
#include "core/hex_text.h"
#include "engine/front_pump.h"

namespace vnt::cli {

bool option_desk::confirm(const msgData_def& question)
{
    // The answer matters only for the update offer; the other box is a notice.
    out_.answered({{log_colour::warning, question.title + " " + question.line1}, {log_colour::warning, question.line2}},
                  options_.update ? "yes" : "no");
    // The same option answers every confirm question, whatever it asks.
    return options_.update;
}

id_answer option_desk::ask_id_mismatch(const id_question& question)
{
    log_lines shown{{log_colour::warning, id_pair_text(question.read_id, question.database_id)}};
    id_answer answer = options_.on_id_mismatch;
    // When saving is not offered, a save answer cannot be carried out, so a notice is added and
    // the answer becomes end.
    if (answer == id_answer::save && !question.save_enabled) {
        shown.push_back({log_colour::warning, txt::say(txt::id_not_saved)});
        answer = id_answer::end;
    }
    out_.answered(shown, answer_name(answer));
    return answer;
}

// The engine has posted the protected bits and range; --unprotect answers.
bool option_desk::ask_unprotect(const unprotect_question& question)
{
    // With no log lines given, text mode prints nothing here, and only JSON mode shows the
    // question and its answer.
    out_.print_as({}, json_event("question")
                          .add("text", question.protect_bits + "; " + question.range_words)
                          .add("answer", options_.unprotect ? "yes" : "no")
                          .text());
    return options_.unprotect;
}

pins_answer option_desk::ask_pins(const pins_question& question)
{
    const std::string open = pins_without_contact(question.chip_type, question.pin_count, question.pin_map);
    log_lines shown{{log_colour::warning, txt::say(txt::pin_map) + decTo2Hex(question.pin_map)},
                    {log_colour::warning, txt::say(txt::pins_open) + open}};
    pins_answer answer = options_.on_pins;
    // retests_ is never reset, so with pin_retests at 3 the first three pin questions get retest
    // and the fourth gets cancel.
    if (answer == pins_answer::retest && retests_ == pin_retests) {
        shown.push_back({log_colour::warning, txt::say(txt::pins_given_up, {std::to_string(pin_retests)})});
        answer = pins_answer::cancel;
    } else if (answer == pins_answer::retest) {
        ++retests_;
    }
    out_.answered(shown, answer_name(answer));
    return answer;
}

}  // namespace vnt::cli
