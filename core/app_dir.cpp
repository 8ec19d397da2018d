/*
 * Chooses the application data folder and records it in two globals: work.app_dir as UTF-8 bytes
 * and AppPath as wide characters. init_app_dir gathers the sources (command line, environment,
 * /proc/self/exe, XDG data home) and choose_app_dir ranks them, falling back to a per-user copy
 * when the installed data is not writable. set_app_dir then stores the result only if it fits both
 * arrays with a terminating zero to spare. app_dir, app_file_path and companion_file_path read
 * work.app_dir back, so they yield empty results until a folder has been recorded.
 */
#include "core/app_dir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/byte_text.h"
#include "core/globals.h"
#include "core/printable_text.h"

namespace vnt {
namespace fs = std::filesystem;
namespace {

// Strict UTF-8 decoding (no overlong forms, surrogates or values past
// U+10FFFF); nothing when the bytes are not UTF-8.
std::optional<std::vector<wchar_t>> decode_utf8(std::string_view text)
{
    struct sequence {
        unsigned char lead_mask, lead_bits;
        std::size_t continuation_bytes;
        char32_t smallest;
    };
    // Each row holds a lead-byte mask and its expected bits, the number of continuation bytes, and
    // the smallest code point that length may encode. For example, lead 0xC3 matches the second
    // row (0xC3 & 0xE0 == 0xC0) and keeps 0x03 as its top bits.
    static constexpr sequence sequences[] = {
        {0x80, 0x00, 0, 0x0}, {0xE0, 0xC0, 1, 0x80}, {0xF0, 0xE0, 2, 0x800}, {0xF8, 0xF0, 3, 0x10000}};

    std::vector<wchar_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto form =
            std::ranges::find_if(sequences, [lead](const sequence& s) { return (lead & s.lead_mask) == s.lead_bits; });
        // No row matches a stray continuation byte or a lead of 0xF8 and up. The second test
        // refuses a sequence cut off by the end of the text, because i plus the continuation count
        // must stay below the size.
        if (form == std::end(sequences) || form->continuation_bytes >= text.size() - i) {
            return std::nullopt;
        }
        char32_t cp = lead & static_cast<unsigned char>(~form->lead_mask);
        for (std::size_t k = 1; k <= form->continuation_bytes; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            cp = (cp << 6) | (next & 0x3Fu);
        }
        // Rejects overlong forms such as C0 80 (value 0, below the two-byte minimum of 0x80),
        // UTF-16 surrogates, and four-byte values past U+10FFFF.
        if (cp < form->smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return std::nullopt;
        }
        out.push_back(static_cast<wchar_t>(cp));
        i += form->continuation_bytes + 1;
    }
    return out;
}

void clear_app_dir()
{
    // Both arrays are cleared together, so a failed set_app_dir leaves neither holding an earlier
    // folder.
    work.app_dir.fill('\0');
    AppPath.fill(L'\0');
}

// Copies the installation into `target` through a temporary sibling, so that
// an interrupted copy never passes for a complete one.
bool copy_installation(const fs::path& installed, const fs::path& target)
{
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    fs::path partial = target;
    // The pid suffix keeps processes copying at the same time apart; a partial folder left over
    // with the same name is removed first.
    partial += ".partial-" + std::to_string(::getpid());
    fs::remove_all(partial, ec);
    fs::copy(installed, partial, fs::copy_options::recursive, ec);
    if (!ec) {
        // The rename makes the copy visible under its final name; it fails when target already
        // exists as a non-empty folder.
        fs::rename(partial, target, ec);
    }
    if (ec) {
        // ec is overwritten here, so the result rests on is_directory's own check.
        fs::remove_all(partial, ec);
        // Another instance may have finished the same copy meanwhile.
        return fs::is_directory(target, ec);
    }
    return true;
}

fs::path user_data_home_of_process()
{
    // A relative XDG_DATA_HOME is ignored, as the XDG base-directory rules require, and an empty
    // HOME counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
        return xdg;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share";
    }
    // An empty result makes choose_app_dir skip the per-user copy.
    return {};
}

}  // namespace

// Needs both write and search permission; access checks them for the real user ID.
bool folder_is_writable(const fs::path& dir) { return ::access(dir.c_str(), W_OK | X_OK) == 0; }

app_dir_sources process_app_dir_sources(const fs::path& option_dir)
{
    app_dir_sources sources;
    sources.option_dir = option_dir;
    // A variable that is set but empty stays empty here, so choose_app_dir treats it as unset.
    if (const char* env = std::getenv(app_dir_env_var); env != nullptr) {
        sources.env_dir = env;
    }
    std::error_code ec;
    // If the link cannot be read, exe_dir is empty and the installed folder becomes the relative
    // path ../share/vnt561.
    sources.exe_dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    sources.user_data_home = user_data_home_of_process();
    return sources;
}

app_dir_choice choose_app_dir(const app_dir_sources& sources)
{
    std::error_code ec;
    // The command-line folder outranks the environment. Either one is made absolute against the
    // current directory and normalised, but is not checked for existence.
    for (const fs::path& given : {sources.option_dir, sources.env_dir}) {
        if (!given.empty()) {
            return {fs::absolute(given, ec).lexically_normal(), {}, {}};
        }
    }
    // Example: an exe_dir of /opt/x/bin gives /opt/x/share/vnt561.
    const fs::path installed = (sources.exe_dir / ".." / "share" / "vnt561").lexically_normal();
    // The database folder is where settings are written back at exit.
    if (sources.writable(installed / "device")) {
        return {installed, {}, {}};
    }
    if (sources.user_data_home.empty()) {
        return {installed, "No per-user data folder is known (HOME is not set): settings will not be kept.", {}};
    }
    const fs::path user_copy = sources.user_data_home / "vnt561";
    // An existing copy is reused and brought up to date from the installed data, and that refresh
    // result is passed back for the log.
    if (fs::is_directory(user_copy, ec)) {
        return {user_copy, {}, refresh_data_copy(installed, user_copy)};
    }
    // First start: make the copy, or fall back to the read-only installed folder with a warning if
    // copying fails.
    if (copy_installation(installed, user_copy)) {
        return {user_copy, {}, {}};
    }
    return {installed,
            "The data folder could not be copied to " + printable(user_copy.string()) + ": settings will not be kept.",
            {}};
}

bool set_app_dir(const fs::path& dir)
{
    clear_app_dir();
    const std::string& narrow = dir.native();
    const auto wide = decode_utf8(narrow);
    // Each array must keep at least one zero after the stored text, hence >=; an array of N holds
    // at most N-1 units.
    if (narrow.empty() || narrow.size() >= work.app_dir.size() || !wide || wide->size() >= AppPath.size()) {
        return false;
    }
    std::ranges::copy(narrow, work.app_dir.begin());
    std::ranges::copy(*wide, AppPath.begin());
    return true;
}

log_lines init_app_dir(const fs::path& option_dir)
{
    // The refresh line is logged first, then the warning, then any error from recording the
    // folder.
    const app_dir_choice choice = choose_app_dir(process_app_dir_sources(option_dir));
    log_lines lines;
    if (choice.refresh) {
        lines.push_back(refresh_log_line(*choice.refresh));
    }
    if (!choice.warning.empty()) {
        lines.push_back({log_colour::warning, choice.warning});
    }
    if (!set_app_dir(choice.dir)) {
        lines.push_back({log_colour::ng, "The data folder cannot be used (empty, too long or not UTF-8): " +
                                             printable(choice.dir.string())});
    }
    return lines;
}

fs::path app_dir()
{
    const auto& chars = work.app_dir;
    // Reads up to the first zero, bounded by the array size.
    return std::string(chars.data(), ::strnlen(chars.data(), chars.size()));
}

fs::path app_file_path(std::string_view relative)
{
    const fs::path dir = app_dir();
    // Without a recorded folder this returns an empty path, not the bare relative path, which
    // would resolve against the current directory.
    return dir.empty() ? fs::path{} : dir / relative;
}

std::optional<fs::path> companion_file_path(std::string_view folder, std::span<const std::uint8_t> name_field)
{
    // field_text turns the record's byte field into a name. A name holding '/' is refused, and so
    // is any '..' anywhere in it, even inside a name such as a..b.
    const std::string name = field_text(name_field);
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
        return std::nullopt;
    }
    const fs::path dir = app_dir();
    if (dir.empty()) {
        return std::nullopt;
    }
    return dir / folder / name;
}

}  // namespace vnt
