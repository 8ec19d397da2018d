// The application directory: the folder holding the device database, the
// programmer firmware, the configuration files and the other data the
// program keeps beside itself. It is recorded in `work` (UTF-8) and
// `AppPath` (wide), and every data file is found relative to it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/data_refresh.h"
#include "core/log_line.h"

namespace vnt {

inline constexpr char app_dir_env_var[] = "VNT561_APP_DIR";
inline constexpr char device_file_relative[] = "device/vanto32.dev";
inline constexpr char main_core_relative[] = "Core/Main.core";
inline constexpr char core_folder[] = "Core";
inline constexpr char config_folder[] = "Config";

bool folder_is_writable(const std::filesystem::path& dir);

// Where the application directory may come from, in order of precedence.
struct app_dir_sources {
    std::filesystem::path option_dir;      // given on the command line; empty when not
    std::filesystem::path env_dir;         // from VNT561_APP_DIR; empty when unset
    std::filesystem::path exe_dir;         // folder of the running program
    std::filesystem::path user_data_home;  // $XDG_DATA_HOME or ~/.local/share; empty when unknown
    bool (*writable)(const std::filesystem::path&) = folder_is_writable;
};

struct app_dir_choice {
    std::filesystem::path dir;
    std::string warning;                  // why settings will not persist, when they will not
    std::optional<data_refresh> refresh;  // what bringing the user's copy up to date did
};

// The sources of this process: the command-line folder, the environment,
// the executable's location and the XDG data home.
app_dir_sources process_app_dir_sources(const std::filesystem::path& option_dir);

// A folder given on the command line or in the environment is used as it
// is. Otherwise the data installed beside the program (<exe dir>/../share/
// vnt561) is used; when that is read-only it is copied to <user data
// home>/vnt561 at the first start and the copy is used, so settings persist.
// A copy made from another installation than the present one is refreshed
// from it (refresh_data_copy).
app_dir_choice choose_app_dir(const app_dir_sources& sources);

// Records `dir` in `work` and `AppPath`. False, with both left empty, when
// it does not fit them or is not valid UTF-8.
bool set_app_dir(const std::filesystem::path& dir);

// Chooses the directory for this process and records it. Returns the lines
// to show: what a refresh of the user's copy did, a warning when settings
// will not persist, an error when no directory could be recorded (every data
// file then fails to load).
log_lines init_app_dir(const std::filesystem::path& option_dir = {});

// The recorded directory; empty when none is.
std::filesystem::path app_dir();

// A fixed relative path such as device_file_relative under the application
// directory; empty when no directory is recorded.
std::filesystem::path app_file_path(std::string_view relative);

// A companion file named by a device record field, inside `folder` of the
// application directory. Nothing when the name is empty or could leave the
// folder ("/" or "..").
std::optional<std::filesystem::path> companion_file_path(std::string_view folder,
                                                         std::span<const std::uint8_t> name_field);

}  // namespace vnt
