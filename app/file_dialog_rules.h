// What the image and project file dialogs ask, how their answers are read,
// and the folder each kind of file dialog opens in: the one a file of that
// kind was last chosen in, kept in our settings file across runs.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings_file.h"

namespace vnt::app {

enum class file_kind { image, project };

struct file_dialog_setup {
    bool save = false;
    std::string title;
    std::vector<std::string> filters;  // "Bin files (*.bin)", ...; the first is selected
};

file_dialog_setup image_file_dialog(bool save);
file_dialog_setup project_file_dialog(bool save);

// The names of a "Name (*.x)|*.x|..." filter text; "(*.*)" is written "(*)",
// which matches every file on this system.
std::vector<std::string> name_filters(std::string_view pipe_filter);

// The image filter (filter_bin, filter_hex, filter_all) of the dialog's
// 0-based filter index.
int image_filter_of(std::size_t index);

// The project file a save dialog writes: the name as typed, with ".V5P"
// added when it has no extension.
std::filesystem::path project_save_name(const std::filesystem::path& typed);

std::filesystem::path remembered_folder(const settings_file& settings, file_kind kind);
// Keeps the folder of `chosen`; false when the settings file cannot hold it.
bool remember_folder(settings_file& settings, file_kind kind, const std::filesystem::path& chosen);

// The two above on the settings file of the application directory. The
// folder is empty when none was kept; keeping one returns why it failed,
// empty on success.
std::filesystem::path last_folder(file_kind kind);
std::string keep_last_folder(file_kind kind, const std::filesystem::path& chosen);

}  // namespace vnt::app
