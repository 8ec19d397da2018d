// Loading the data the program starts with, the same for the window and the
// command-line front end.
#pragma once

#include "core/log_line.h"

namespace vnt {

// With the application directory recorded: clears `fhead` and `device_buff`,
// removes what an interrupted database save left behind, loads the
// database, refuses a stored selection whose record cannot describe a chip
// (device_record_problem), loads the chip family's application firmware and
// `Main.core`, and the configuration file when the chip has configuration
// registers (then `cfg_bytes` take the device defaults); fills `wusb` and
// clears the image buffer for the chip. Stops at the first file that fails
// and returns its message for the log (red, after clearing it): the
// database message in both languages, the others in the header's language.
// Empty on success; the caller then applies the NAND defaults and starts
// the worker.
log_lines load_startup_state();

}  // namespace vnt
