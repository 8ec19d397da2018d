/*
 * Implements refresh_data_copy. It compares the first stamp lines of the installation and the
 * copy, takes the device file lock and checks again. It then walks the installed stamp's file
 * list, replacing each file the copy still holds as installed. Next it rebuilds the device
 * database from the installed one and the user's locked contents, and writes the new stamp last.
 * Each step records its outcome in one data_refresh; the first failure stops the walk and leaves
 * the old stamp. refresh_log_line turns the result into one log line in the settings language.
 */
#include "core/data_refresh.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "core/app_dir.h"
#include "core/data_stamp.h"
#include "core/database.h"
#include "core/db_records.h"
#include "core/device_file_lock.h"
#include "core/device_file_upgrade.h"
#include "core/file_bytes.h"
#include "core/file_save/file_replacement.h"
#include "core/firmware_tag.h"
#include "core/printable_text.h"
#include "core/save_failure_text.h"

namespace vnt {
namespace fs = std::filesystem;
namespace {

using bytes = std::vector<std::uint8_t>;

// Gives nullopt when the stamp file is missing or its text fails the checks in parse_data_stamp.
std::optional<data_stamp> read_stamp(const fs::path& tree)
{
    const auto text = read_file_bytes(tree / data_stamp_relative);
    return text ? parse_data_stamp(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()))
                : std::nullopt;
}

// Whether the copy still holds `path` as an installation put it there, so
// that a newer one may replace it. A copy made before stamps existed cannot
// tell; there only firmware images show it: ours carry the simulator's
// identification block, the maker's firmware and one read from a programmer
// do not.
bool as_installed(const std::string& path, std::span<const std::uint8_t> held, const std::optional<data_stamp>& before)
{
    // With an earlier stamp, a file counts as installed only if its path was listed and its listed
    // hash equals the hash of the held bytes; an unlisted path belongs to the user.
    if (before) {
        const auto listed = before->files.find(path);
        return listed != before->files.end() && listed->second == content_hash(held);
    }
    // Without an earlier stamp, anything outside core_folder counts as installed; inside it, only
    // a file that read_firmware_tag recognises counts.
    return !path.starts_with(std::string(core_folder) + '/') || read_firmware_tag(held).has_value();
}

enum class file_step { unchanged, replaced, kept, failed };

void fail(data_refresh& done, const fs::path& damaged)
{
    done.failure = data_refresh::fault::damaged;
    done.failed = {damaged};
}

// Replaces `target` with `content`; false, with the reason in `done`, when it cannot.
bool write(data_refresh& done, const fs::path& target, std::span<const std::uint8_t> content)
{
    if (auto failure = replace_file(target, content)) {
        done.failure = data_refresh::fault::unwritable;
        done.failed = std::move(*failure);
        return false;
    }
    return true;
}

file_step refresh_file(const fs::path& installed, const fs::path& copy, const std::string& path, std::uint64_t hash,
                       const std::optional<data_stamp>& before, data_refresh& done)
{
    std::error_code ec;
    const fs::path target = copy / path;
    // symlink_status looks at a link itself rather than at what it points to, so a link in place
    // of a file is kept.
    const auto held = fs::symlink_status(target, ec);
    if (fs::exists(held)) {
        // A link or a folder in its place is the user's arrangement.
        const auto content = fs::is_regular_file(held) ? read_file_bytes(target) : std::nullopt;
        if (!content) {
            return file_step::kept;
        }
        // The copy already equals the installed file, so nothing is written.
        if (content_hash(*content) == hash) {
            return file_step::unchanged;
        }
        if (!as_installed(path, *content, before)) {
            return file_step::kept;
        }
    }
    const auto content = read_file_bytes(installed / path);
    // The installed file must match the hash in the installed stamp. An unreadable or mismatching
    // file marks the installation damaged and stops the refresh.
    if (!content || content_hash(*content) != hash) {
        fail(done, installed / path);
        return file_step::failed;
    }
    fs::create_directories(target.parent_path(), ec);
    return write(done, target, *content) ? file_step::replaced : file_step::failed;
}

bool chinese_settings(std::span<const std::uint8_t> database)
{
    fhead_def head;
    // The header record is taken from at most the first record_size bytes.
    head.assign(database.first(std::min(database.size(), fhead_def::record_size)));
    return head.language() != 0;
}

// The installed files over those the copy holds as installed, then the
// database rebuilt from `users` (the copy's, read under the lock), then the stamp.
void refresh(const fs::path& installed, const fs::path& copy, const data_stamp& stamp, const bytes& users,
             data_refresh& done)
{
    // Set from the user's database first, so that a failure before the rebuild still reports in
    // the user's language.
    done.chinese = chinese_settings(users);
    const auto before = read_stamp(copy);
    for (const auto& [path, hash] : stamp.files) {
        // The device database is skipped in this loop; below, it is rebuilt from both the
        // installed and the user's version instead of being copied.
        if (path == device_file_relative) {
            continue;
        }
        switch (refresh_file(installed, copy, path, hash, before, done)) {
        // The first failure ends the refresh before the stamp is written, so the next start tries
        // again.
        case file_step::failed: return;
        case file_step::replaced: ++done.files_replaced; break;
        case file_step::kept: ++done.files_kept; break;
        case file_step::unchanged: break;
        }
    }
    const auto fresh = read_file_bytes(installed / device_file_relative);
    // The installed database is checked by device_file_fault before it becomes the base of the
    // rebuild.
    if (!fresh || device_file_fault(*fresh) != nullptr) {
        fail(done, installed / device_file_relative);
        return;
    }
    const device_file_upgrade upgrade = upgrade_device_file(*fresh, users);
    if (!write(done, copy / device_file_relative, upgrade.file)) {
        return;
    }
    // The language is read again from the rebuilt file, because that file is now in effect.
    done.chinese = chinese_settings(upgrade.file);
    done.chip_kept = upgrade.chip_kept;
    done.chip = upgrade.chip;
    done.ids_carried = upgrade.ids_carried;
    const std::string text = stamp.text();
    // The stamp goes last, marking the refresh done. Its result is not checked further; if the
    // write fails, the old stamp remains and the next start runs the refresh again.
    write(done, copy / data_stamp_relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// "1 file", "2 files".
std::string counted(std::size_t n, const std::string& noun)
{
    return std::to_string(n) + ' ' + noun + (n == 1 ? "" : "s");
}

std::string count(std::size_t n) { return std::to_string(n); }

std::string english(const data_refresh& r)
{
    const std::string version = printable(r.version);
    if (r.failure != data_refresh::fault::none) {
        const std::string why = r.failure == data_refresh::fault::damaged
                                    ? "the installed file " + printable(r.failed.path.string()) + " is damaged"
                                    : "cannot write " + save_failure_text(r.failed, false);
        return "The data folder could not be updated to version " + version + " (" + why +
               "): the next start tries again";
    }
    const std::string chip = r.chip_kept ? "the chip " + printable(r.chip) + " kept"
                                         : "the chip chosen before is gone, " + printable(r.chip) + " selected";
    return "Data folder updated to version " + version + ": " + counted(r.files_replaced, "file") + " replaced, " +
           counted(r.files_kept, "changed file") + " kept; device database rebuilt, " + chip + ", " +
           counted(r.ids_carried, "saved chip ID") + " carried over";
}

std::string chinese(const data_refresh& r)
{
    const std::string version = printable(r.version);
    if (r.failure != data_refresh::fault::none) {
        const std::string why = r.failure == data_refresh::fault::damaged
                                    ? "安装的文件 " + printable(r.failed.path.string()) + " 已损坏"
                                    : "无法写入 " + save_failure_text(r.failed, true);
        return "数据文件夹未能更新到版本 " + version + "（" + why + "）：下次启动时再试";
    }
    const std::string chip =
        r.chip_kept ? "保留芯片 " + printable(r.chip) : "原选芯片已不存在，改选 " + printable(r.chip);
    return "数据文件夹已更新到版本 " + version + "：替换 " + count(r.files_replaced) + " 个文件，保留 " +
           count(r.files_kept) + " 个已修改的文件；器件库已重建，" + chip + "，沿用 " + count(r.ids_carried) +
           " 个保存的芯片ID";
}

}  // namespace

std::optional<data_refresh> refresh_data_copy(const fs::path& installed, const fs::path& copy)
{
    // An empty line means the installation has no readable stamp, so nothing is done.
    const std::string line = data_stamp_line(installed);
    if (line.empty() || line == data_stamp_line(copy)) {
        return std::nullopt;
    }
    const device_file_lock lock(copy / device_file_relative);
    // Another process may have refreshed the copy while this one waited.
    if (line == data_stamp_line(copy)) {
        return std::nullopt;
    }
    data_refresh done;
    // The version is the first line up to its last space, which drops the list hash.
    done.version = line.substr(0, line.rfind(' '));
    if (const auto stamp = read_stamp(installed)) {
        // When the lock could not open the file, the rebuild starts from empty user contents.
        refresh(installed, copy, *stamp, lock.is_open() ? lock.contents() : bytes{}, done);
    } else {
        fail(done, installed / data_stamp_relative);
    }
    return done;
}

log_line refresh_log_line(const data_refresh& refresh)
{
    const bool failed = refresh.failure != data_refresh::fault::none;
    // A failed refresh is logged in the warning colour; any other result uses the info colour.
    return {failed ? log_colour::warning : log_colour::info, refresh.chinese ? chinese(refresh) : english(refresh)};
}

}  // namespace vnt
