/*
 * Reads, edits and writes back a small key = value file while keeping every other line in place.
 * parse splits the text into raw lines and key/value lines. get and set work on the pairs, and get
 * falls back to the built-in defaults. text rebuilds the file, writing each pair as "key = value".
 * load_settings and save_settings wrap parse and text with file reading and a file replacement.
 */
#include "app/settings_file.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <utility>

#include "core/file_save/file_replacement.h"
#include "core/printable_text.h"

namespace vnt {
namespace {

// Keys the program knows, with the value used while the file does not set
// them. The addresses and the update site stay empty until someone sets them:
// their links then do nothing and the update check says no site is set.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> defaults{{
    {setting::maker_name, "VANTO"},
    {setting::maker_name_zh, ""},
    {setting::maker_site, ""},
    {setting::mail_site, ""},
    {setting::maker_mail, ""},
    {setting::production_log_folder, "production-log"},
    {setting::update_site, ""},
    {setting::download_folder, "update-download"},
    {setting::read_twice, "off"},
    {setting::stop_after, "0"},
}};

// Strips spaces, tabs and carriage returns from both ends; for example, "  a b \r" gives "a b". A
// text of blanks only gives an empty view.
std::string_view trim(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // The last non-blank always exists here, because first already found one.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::string settings_file::get(std::string_view key) const
{
    const auto found = std::ranges::find_if(lines_, [&](const line& l) { return l.key == key; });
    if (found != lines_.end()) {
        return found->value;
    }
    // A key that is neither in the file nor among the defaults reads as an empty string.
    const auto fallback = std::ranges::find_if(defaults, [&](const auto& d) { return d.first == key; });
    return fallback != defaults.end() ? std::string(fallback->second) : std::string();
}

bool settings_file::set(std::string_view key, std::string_view value)
{
    // These checks refuse any pair that parse would read back differently: an "=" in the key would
    // split it early, blanks would be trimmed, and a line break would split the line.
    const bool one_line = value.find_first_of("\r\n") == std::string_view::npos;
    if (!one_line || key.empty() || key.find_first_of("=\r\n#") != std::string_view::npos || trim(key) != key ||
        trim(value) != value) {
        return false;
    }
    const auto found = std::ranges::find_if(lines_, [&](const line& l) { return l.key == key; });
    if (found != lines_.end()) {
        found->value = value;
    } else {
        // A new key goes to the end, after any comments and unknown lines.
        lines_.push_back({{}, std::string(key), std::string(value)});
    }
    return true;
}

std::filesystem::path settings_file::folder(std::string_view key, const std::filesystem::path& data_folder) const
{
    const std::filesystem::path value(get(key));
    return value.is_absolute() ? value : data_folder / value;
}

std::string settings_file::text() const
{
    std::string out;
    for (const auto& l : lines_) {
        // Setting lines are rebuilt in the "key = value" form, so their original spacing is not
        // kept. Other lines are written back as read, each followed by one newline.
        out += l.key ? *l.key + " = " + l.value : l.raw;
        out += '\n';
    }
    return out;
}

settings_file settings_file::parse(std::string_view text)
{
    settings_file settings;
    std::istringstream in{std::string(text)};
    for (std::string raw; std::getline(in, raw);) {
        const std::string_view content = trim(raw);
        const auto equals = content.find('=');
        // Blank lines, comments, lines without "=" and lines with a blank key stay raw; for
        // example, "= 5" is kept as text.
        if (content.empty() || content.front() == '#' || equals == std::string_view::npos ||
            trim(content.substr(0, equals)).empty()) {
            settings.lines_.push_back({raw, std::nullopt, {}});
            continue;
        }
        const std::string key(trim(content.substr(0, equals)));
        // The value may be empty: "key =" stores key with an empty value.
        const std::string value(trim(content.substr(equals + 1)));
        // A key set twice: the last line wins, as in most such files.
        const auto earlier = std::ranges::find_if(settings.lines_, [&](const line& l) { return l.key == key; });
        if (earlier != settings.lines_.end()) {
            // The earlier line keeps its place and the later duplicate is not stored, so writing
            // back drops that line.
            earlier->value = value;
            continue;
        }
        settings.lines_.push_back({{}, key, value});
    }
    return settings;
}

std::optional<settings_file> load_settings(const std::filesystem::path& file, std::string& error)
{
    std::error_code code;
    // Only a missing file, confirmed without an error, gives the defaults. An error from exists
    // falls through to the checks below.
    if (!std::filesystem::exists(file, code) && !code) {
        return settings_file{};
    }
    const auto unreadable = [&] {
        error = "cannot read " + printable(file.string());
        return std::nullopt;
    };
    // A directory or any other non-regular entry counts as unreadable.
    if (!std::filesystem::is_regular_file(file, code)) {
        return unreadable();
    }
    std::ifstream in(file, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The open state is checked after reading; a stream that failed to open yields empty content,
    // which is then discarded.
    if (!in.is_open() || in.bad()) {
        return unreadable();
    }
    return settings_file::parse(content);
}

std::optional<save_failure> save_settings(const settings_file& settings, const std::filesystem::path& file)
{
    file_replacement replacement(file);
    replacement.write(settings.text());
    // commit's result is passed on unchanged: nothing on success, otherwise the failure.
    return replacement.commit();
}

}  // namespace vnt
