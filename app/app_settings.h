// The settings file of the application directory (settings_file.h), read
// and written whole by whoever changes one of its settings.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/settings_file.h"

namespace vnt::app {

std::filesystem::path settings_path();

// Nothing, with why in `error`, when the file exists but cannot be read.
std::optional<settings_file> load_app_settings(std::string& error);
// Empty when written; otherwise the line that says why, in the current language.
std::string save_app_settings(const settings_file& settings);

}  // namespace vnt::app
