// The Language menu: the choice lands in the database header (kept across
// runs when the window closes) and the job block; the window then rewrites
// its captions, empties its log and prints the returned line.
#pragma once

#include "core/log_line.h"

namespace vnt::app {

log_line switch_language(bool chinese);

}  // namespace vnt::app
