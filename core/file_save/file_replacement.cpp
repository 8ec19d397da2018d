#include "core/file_save/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "core/file_save/hidden_save_file.h"

namespace vnt {
namespace {

namespace fs = std::filesystem;

// As the kernel's limit on links followed in one path lookup.
constexpr int max_links = 40;
// A new file gets what the umask leaves of this; a replaced one the old file's bits.
constexpr mode_t new_file_mode = 0666;
constexpr mode_t private_mode = 0600;

// The path a chain of symbolic links ends at: the path itself when it is
// no link or does not exist. Nothing, with `error`, for a loop.
std::optional<fs::path> follow_links(fs::path path, int& error)
{
    for (int followed = 0; followed <= max_links; ++followed) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        std::error_code ec;
        const fs::path destination = fs::read_symlink(path, ec);
        if (ec) {
            error = ec.value();
            return std::nullopt;
        }
        path = destination.is_absolute() ? destination : path.parent_path() / destination;
    }
    error = ELOOP;
    return std::nullopt;
}

refused_target refusal_for(mode_t mode)
{
    if (S_ISREG(mode)) {
        return refused_target::none;
    }
    if (S_ISDIR(mode)) {
        return refused_target::directory;
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return refused_target::device;
    }
    if (S_ISFIFO(mode)) {
        return refused_target::fifo;
    }
    return S_ISSOCK(mode) ? refused_target::socket : refused_target::other;
}

// An unnamed file can only be given a name through /proc (without the
// capability that linkat's AT_EMPTY_PATH needs).
bool can_link_unnamed_files()
{
    static const bool proc_mounted = ::access("/proc/self/fd", X_OK) == 0;
    return proc_mounted;
}

// The old file's owner and group where the process may set them, then its
// permission bits (a change of owner clears set-user-ID bits).
int take_over_ownership(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    return ::fchmod(fd, old.st_mode & 07777);
}

}  // namespace

file_replacement::file_replacement(std::filesystem::path target) : target_(std::move(target)) { open_new_content(); }

file_replacement::~file_replacement()
{
    discard();
    if (folder_ >= 0) {
        ::close(folder_);
    }
}

void file_replacement::open_new_content()
{
    int error = 0;
    const auto file = follow_links(target_, error);
    if (!file) {
        fail(error);
        return;
    }
    // A name ending in "/" or naming a folder itself is found a folder below.
    const fs::path name = file->filename();
    name_ = name.empty() || name == "." || name == ".." ? "." : name.string();
    const fs::path folder = file->has_parent_path() ? file->parent_path() : fs::path(".");
    folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        fail(errno);
        return;
    }
    struct stat old {};
    const bool replacing = ::fstatat(folder_, name_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!replacing && errno != ENOENT) {
        fail(errno);
        return;
    }
    if (replacing && !S_ISREG(old.st_mode)) {
        fail(0, refusal_for(old.st_mode));
        return;
    }
    remove_stray_save_files(folder_);
    // Until it has the old file's bits, a replacement is readable by its writer alone.
    const mode_t mode = replacing ? private_mode : new_file_mode;
    if (can_link_unnamed_files()) {
        fd_ = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    }
    if (fd_ < 0) {
        fd_ = create_hidden_save_file(folder_, mode, temp_name_);
    }
    if (fd_ < 0 || (replacing && take_over_ownership(fd_, old) != 0)) {
        fail(errno);
    }
}

bool file_replacement::write(std::span<const std::uint8_t> bytes)
{
    while (good() && !bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            fail(written < 0 ? errno : EIO);
            break;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return good();
}

bool file_replacement::write(std::string_view text)
{
    return write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void file_replacement::abandon(int error) { fail(error); }

void file_replacement::fail(int error, refused_target refused)
{
    if (!failure_) {
        failure_ = save_failure{target_, error, refused};
    }
}

std::optional<save_failure> file_replacement::commit()
{
    if (good() && ::fsync(fd_) != 0) {
        fail(errno);
    }
    if (good() && temp_name_.empty() && !link_hidden_save_file(fd_, folder_, temp_name_)) {
        fail(errno);
    }
    if (good() && ::close(std::exchange(fd_, -1)) != 0) {
        fail(errno);
    }
    if (good() && ::renameat(folder_, temp_name_.c_str(), folder_, name_.c_str()) != 0) {
        fail(errno);
    }
    if (good()) {
        temp_name_.clear();
        // The rename itself reaches the disk with the folder.
        const int folder = ::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    discard();
    return failure_;
}

void file_replacement::discard()
{
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));
    }
    if (!temp_name_.empty()) {
        ::unlinkat(folder_, temp_name_.c_str(), 0);
        temp_name_.clear();
    }
}

std::optional<save_failure> replace_file(const std::filesystem::path& target, std::span<const std::uint8_t> content)
{
    file_replacement file(target);
    file.write(content);
    return file.commit();
}

}  // namespace vnt
