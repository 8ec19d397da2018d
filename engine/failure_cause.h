// The line a front end adds after a failed command: why the link failed,
// in the language of the job block.
#pragma once

#include <optional>
#include <string>

#include "engine/texts.h"
#include "link/link_failure.h"

namespace vnt {

// Nothing for link_failure::none.
std::optional<bi_text> link_failure_text(link_failure cause);

// The line for the link's last failure; nothing when the link saw none
// (a verify difference, say, fails without one).
std::optional<std::string> failure_cause_line();

}  // namespace vnt
