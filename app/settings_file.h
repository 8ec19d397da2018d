// The settings of our own that the device database header has no room for:
// the maker's name, the two status-bar addresses, the production-log folder,
// the software-update site and its download folder, the folders the file
// dialogs were last in, whether Read Chip reads twice, after how many good
// chips mass production stops and the window's production lock. They live
// in a small `key = value` text file in the
// data folder; lines the program does not know (keys of a newer version,
// comments) are kept as they are when the file is written back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_save/save_failure.h"

namespace vnt {

inline constexpr char settings_file_relative[] = "vnt561.conf";

namespace setting {
inline constexpr char maker_name[] = "maker_name";
inline constexpr char maker_name_zh[] = "maker_name_zh";  // the about box's Chinese name line
inline constexpr char maker_site[] = "maker_site";        // the status bar's maker link
inline constexpr char mail_site[] = "mail_site";          // the web-mail page the "E-Mail" links open
inline constexpr char maker_mail[] = "maker_mail";        // the address the about box's second link shows
inline constexpr char production_log_folder[] = "production_log_folder";
inline constexpr char update_site[] = "update_site";
inline constexpr char download_folder[] = "download_folder";
inline constexpr char image_folder[] = "image_folder";      // where the image file dialogs last were
inline constexpr char project_folder[] = "project_folder";  // where the project file dialogs last were
inline constexpr char read_twice[] = "read_twice";          // Read Chip reads twice and compares: on or off
// The window's production lock: the hash of its password (password_hash.h); empty or missing: unlocked.
inline constexpr char production_lock[] = "production_lock";
inline constexpr char stop_after[] = "mass_stop_after";  // mass production stops after this many good chips
}  // namespace setting

class settings_file {
public:
    // The value of `key`, or its default when the file does not set it.
    std::string get(std::string_view key) const;
    // Replaces the value (the line keeps its place) or appends a new line.
    // Refused (false, nothing changed): keys that could not be read back (empty,
    // with "=", "#" or a line break), values with line breaks or with blanks at
    // either end, which reading drops.
    bool set(std::string_view key, std::string_view value);

    // A folder setting as a path: a relative value counts from `data_folder`.
    std::filesystem::path folder(std::string_view key, const std::filesystem::path& data_folder) const;

    // The lines of the file as written back.
    std::string text() const;
    static settings_file parse(std::string_view text);

private:
    struct line {
        std::string raw;                 // the line as read, for lines that are not settings
        std::optional<std::string> key;  // set for `key = value` lines
        std::string value;
    };
    std::vector<line> lines_;
};

// Reads the file; a missing file gives every default. Nothing on a file that
// exists but cannot be read, with the reason in `error`.
std::optional<settings_file> load_settings(const std::filesystem::path& file, std::string& error);

// Replaces the file (file_replacement), so a failed write leaves the
// previous file whole. Nothing when saved, otherwise why not.
std::optional<save_failure> save_settings(const settings_file& settings, const std::filesystem::path& file);

}  // namespace vnt
