/*
 * Builds the setups of the image and project file dialogs and keeps the last chosen folder of each
 * kind in the application settings. name_filters turns a pipe-separated filter string into the
 * dialog's list of names. The folder helpers read and write the settings key that folder_key picks
 * for the kind.
 */
#include "app/file_dialog_rules.h"

#include "app/app_settings.h"
#include "core/printable_text.h"
#include "engine/texts.h"
#include "files/image_commands.h"
#include "files/project_file.h"

namespace vnt::app {
namespace {

constexpr std::string_view open_title = "open ";
constexpr std::string_view save_title = "Save";
constexpr std::string_view project_extension = ".V5P";

constexpr bi_text folder_not_kept{"The folder name cannot be kept in ", "文件夹名无法保存到 "};

const char* folder_key(file_kind kind)
{
    return kind == file_kind::image ? setting::image_folder : setting::project_folder;
}

}  // namespace

file_dialog_setup image_file_dialog(bool save)
{
    return {save, std::string(save ? save_title : open_title), name_filters(image_filter_text)};
}

file_dialog_setup project_file_dialog(bool save)
{
    return {save, std::string(save ? save_title : open_title), name_filters(project_file_filter)};
}

std::vector<std::string> name_filters(std::string_view pipe_filter)
{
    std::vector<std::string> names;
    // Names and patterns alternate; only the names are kept.
    for (std::size_t start = 0, field = 0; start <= pipe_filter.size(); ++field) {
        const std::size_t bar = std::min(pipe_filter.find('|', start), pipe_filter.size());
        if (field % 2 == 0) {
            std::string name(pipe_filter.substr(start, bar - start));
            // Only the first "(*.*)" in each name is replaced; 5 is its length.
            if (const auto all = name.find("(*.*)"); all != std::string::npos)
                name.replace(all, 5, "(*)");
            names.push_back(std::move(name));
        }
        start = bar + 1;
    }
    return names;
}

// Index 1 gives filter_hex and 2 gives filter_all; 0 and any other index give filter_bin.
int image_filter_of(std::size_t index) { return index == 1 ? filter_hex : index == 2 ? filter_all : filter_bin; }

std::filesystem::path project_save_name(const std::filesystem::path& typed)
{
    // Any extension is kept as typed: "board.bin" stays as it is, while "board" becomes
    // "board.V5P".
    if (typed.has_extension())
        return typed;
    std::filesystem::path named = typed;
    named += project_extension;
    return named;
}

std::filesystem::path remembered_folder(const settings_file& settings, file_kind kind)
{
    return settings.get(folder_key(kind));
}

bool remember_folder(settings_file& settings, file_kind kind, const std::filesystem::path& chosen)
{
    // The folder of the chosen file is stored, not the file itself.
    return settings.set(folder_key(kind), chosen.parent_path().string());
}

std::filesystem::path last_folder(file_kind kind)
{
    std::string error;
    const auto settings = load_app_settings(error);
    // Settings that fail to load give an empty folder, and their error text is dropped.
    return settings ? remembered_folder(*settings, kind) : std::filesystem::path();
}

std::string keep_last_folder(file_kind kind, const std::filesystem::path& chosen)
{
    std::string error;
    auto settings = load_app_settings(error);
    // When the settings cannot be loaded, their load error is returned and nothing is written.
    if (!settings)
        return error;
    if (!remember_folder(*settings, kind, chosen))
        return std::string(pick(folder_not_kept)) + printable(settings_path().string());
    return save_app_settings(*settings);
}

}  // namespace vnt::app
