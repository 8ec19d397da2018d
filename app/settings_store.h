// What closing the window and the end of a command-line run do with the
// settings: the device database, whose header holds the selection and the
// options, is written back (save_device_file).
#pragma once

#include <optional>
#include <string>

namespace vnt::app {

// Nothing when the database was saved or none was loaded (a file that failed
// to load is never overwritten); otherwise the message, in the current
// language, with the file and the reason.
std::optional<std::string> store_settings();

}  // namespace vnt::app
