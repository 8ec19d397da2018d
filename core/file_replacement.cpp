/*
 * Writes a file's new content to a uniquely named temporary file beside it and renames that file
 * over the target on commit. discard runs on every failure and in the destructor; it closes the
 * stream and unlinks the temporary file. remove_stray_save_files reads the writer's process ID
 * back from such names and deletes the files whose process is gone.
 */
#include "core/file_replacement.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

namespace vnt {
namespace {

constexpr mode_t new_file_mode = 0644;
constexpr std::size_t random_suffix_length = 6;  // mkostemp's XXXXXX

// The temporary file of a replacement: "<name>.tmp-<pid>-XXXXXX".
std::string temp_prefix(const std::filesystem::path& target) { return target.filename().string() + ".tmp-"; }

// The process that writes a temporary file, from its name; nothing for other names.
std::optional<pid_t> writing_process(std::string_view file_name, std::string_view prefix)
{
    if (!file_name.starts_with(prefix)) {
        return std::nullopt;
    }
    const std::string_view rest = file_name.substr(prefix.size());
    const auto dash = rest.find('-');
    // "a.tmp-123-Ab12Cd" leaves "123-Ab12Cd": the dash at 3 and the six characters after it give
    // process 123. An empty number or a suffix of any other length is refused.
    if (dash == 0 || dash == std::string_view::npos || rest.size() - dash - 1 != random_suffix_length) {
        return std::nullopt;
    }
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (error != std::errc{} || end != rest.data() + dash || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

// Signal 0 only checks the process; EPERM means it exists but belongs to another user.
bool process_alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

file_replacement::file_replacement(std::filesystem::path target) : target_(std::move(target))
{
    if (target_.empty()) {
        return;
    }
    temp_name_ = (target_.parent_path() / temp_prefix(target_)).native() + std::to_string(::getpid()) + "-XXXXXX";
    // mkostemp fills in the XXXXXX in place, which is why the string must be writable.
    const int fd = ::mkostemp(temp_name_.data(), O_CLOEXEC);
    if (fd < 0) {
        temp_name_.clear();
        return;
    }
    // The replacement keeps the old file's permissions.
    struct stat old {};
    // A new file gets 0644 through fchmod, which the umask does not affect.
    const mode_t mode = ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : new_file_mode;
    stream_ = ::fchmod(fd, mode) == 0 ? ::fdopen(fd, "wb") : nullptr;
    if (stream_ == nullptr) {
        ::close(fd);
        discard();
    }
}

file_replacement::~file_replacement()
{
    discard();
}

void file_replacement::discard()
{
    if (stream_ != nullptr) {
        std::fclose(std::exchange(stream_, nullptr));
    }
    if (!temp_name_.empty()) {
        ::unlink(temp_name_.c_str());
        temp_name_.clear();
    }
}

bool file_replacement::commit()
{
    if (stream_ == nullptr) {
        return false;
    }
    const bool written = std::fflush(stream_) == 0 && std::ferror(stream_) == 0 && ::fsync(fileno(stream_)) == 0;
    const bool closed = std::fclose(std::exchange(stream_, nullptr)) == 0;
    if (!written || !closed || ::rename(temp_name_.c_str(), target_.c_str()) != 0) {
        discard();
        return false;
    }
    // Cleared so that the destructor's discard does not try to unlink the name after the rename.
    temp_name_.clear();
    return true;
}


void remove_stray_save_files(const std::filesystem::path& target)
{
    const std::string prefix = temp_prefix(target);
    std::error_code ec;
    // Because the error code is passed, a missing folder ends the loop at once and failed removals
    // are ignored.
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec)) {
        const auto pid = writing_process(entry.path().filename().native(), prefix);
        if (pid && !process_alive(*pid)) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

}  // namespace vnt
