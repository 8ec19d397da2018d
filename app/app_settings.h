// The settings file of the application directory (settings_file.h), read
// and written whole by whoever changes one of its settings.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings_file.h"

namespace vnt::app {

std::filesystem::path settings_path();

// Nothing, with why in `error`, when the file exists but cannot be read.
std::optional<settings_file> load_app_settings(std::string& error);
// Empty when written; otherwise the line that says why, in the current language.
std::string save_app_settings(const settings_file& settings);

// One setting: its value, or its default when the file does not set it or
// cannot be read.
std::string stored_setting(std::string_view key);
// Writes one setting back into the file; empty when written, otherwise why not.
std::string keep_setting(std::string_view key, std::string_view value);

}  // namespace vnt::app
