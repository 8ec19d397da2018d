// A failed save as the log and the terminal show it.
#pragma once

#include <string>

#include "core/file_save/save_failure.h"
#include "core/log_line.h"

namespace vnt {

// "<path>: <reason>", the path printable (printable_text.h), the reason in
// English or Chinese where it is the program's own.
std::string save_failure_text(const save_failure& failure, bool chinese);

// The log line of a failed image or project save: "Save file = fail ! "
// (Chinese "保存文件 = 失败 ! ") and save_failure_text.
log_line save_failed_line(const save_failure& failure, bool chinese);

}  // namespace vnt
