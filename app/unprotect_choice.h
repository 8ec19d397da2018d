// What the window does with a write-protected chip: the Auto page's
// "Unprotect without asking" for mass production, kept in vnt561.conf only
// (never in the job block or the database header), and otherwise the
// question to the operator.
#pragma once

#include <string>

#include "engine/operator_desk.h"

namespace vnt::app {

inline constexpr char unprotect_setting[] = "unprotect_without_asking";

// The stored choice; off when the settings file does not say on.
bool unprotect_without_asking();
// Stores the choice; empty when stored, else why not (in the job's language).
std::string keep_unprotect_without_asking(bool on);

// The question box: a title and its text, ending in the question.
struct unprotect_box {
    std::string title;
    std::string text;
};
unprotect_box unprotect_question_box(const unprotect_question& question, bool chinese);

}  // namespace vnt::app
