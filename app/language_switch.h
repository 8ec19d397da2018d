// The Language menu: the choice lands in the database header (kept across
// runs when the window closes) and the job block; the window then rewrites
// its captions, empties its log and prints the returned line.
#pragma once

#include <cstdint>

#include "core/bi_text.h"
#include "core/log_line.h"

namespace vnt::app {

// The line that confirms the language now in force.
inline constexpr bi_text language_line{"The current language is English!", "当前语言为简体中文!"};

log_line switch_language(bool chinese);

// The job block's language byte (178), which the windows' captions follow.
std::uint8_t job_block_language();
// The language messages are picked by: a switch reaches it at once, even
// while a command holds the job block.
std::uint8_t message_language();

}  // namespace vnt::app
