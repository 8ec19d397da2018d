// The programmer information the log shows on request: application firmware,
// software text, firmware version and offline storage size.
#pragma once

#include "core/log_line.h"

namespace vnt {

// Refusal line when the programmer cannot be asked now; nothing when the
// version query fails.
log_lines programmer_info_lines();

}  // namespace vnt
