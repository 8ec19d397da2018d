// The programmer information the log shows on request: application firmware,
// software text, firmware version and offline storage size.
#pragma once

#include <string>

#include "core/log_line.h"

namespace vnt {

struct programmer_info {
    bool answered = false;  // a version reply came and holds a version: `lines` are its four lines
    log_lines lines;        // those lines, or the refusal when the programmer cannot be asked now
    std::string failure;    // otherwise why there is no version: no reply, or a reply that is none
};

programmer_info read_programmer_info();

}  // namespace vnt
