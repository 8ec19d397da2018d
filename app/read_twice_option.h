// "Read twice and compare" as the window keeps it: a setting of our own in
// the settings file, never in the job block or the database header. The
// engine follows it (engine/read_twice.h).
#pragma once

#include <string>

#include "core/log_line.h"

namespace vnt::app {

// Off while the file does not set it or cannot be read.
bool stored_read_twice();
// Start-up: the engine follows the stored setting.
void use_stored_read_twice();
// The engine follows `on` at once; the file keeps it for later runs.
// Empty when kept, otherwise why not.
std::string keep_read_twice(bool on);

// The red line of a read whose two passes differed: the buffer then holds no image.
log_line reads_differ_line();

}  // namespace vnt::app
