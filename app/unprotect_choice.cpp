/*
 * Reads and stores the write-protect choice as a setting of "1" or "0". Also builds the operator's
 * question box from the chip's protection details.
 */
#include "app/unprotect_choice.h"

#include "app/app_settings.h"
#include "engine/texts.h"

namespace vnt::app {
namespace {

constexpr char on_value[] = "1";
constexpr bi_text title{"The chip is write-protected", "芯片写保护"};
constexpr bi_text question_text{"Remove the protection and go on?", "解除写保护并继续？"};

}  // namespace

// Any stored value other than "1", including no value, reads as off.
bool unprotect_without_asking() { return stored_setting(unprotect_setting) == on_value; }

std::string keep_unprotect_without_asking(bool on) { return keep_setting(unprotect_setting, on ? on_value : "0"); }

unprotect_box unprotect_question_box(const unprotect_question& question, bool chinese)
{
    // The text repeats the title, then gives the protect bits, the range words on their own line
    // and, after a blank line, the question.
    return {std::string(title.text(chinese)), std::string(title.text(chinese)) + ": " + question.protect_bits + "\n" +
                                                  question.range_words + "\n\n" +
                                                  std::string(question_text.text(chinese))};
}

}  // namespace vnt::app
