/*
 * Makes a private temporary folder below a base folder and copies files into it. The constructor
 * first has base_problem make and check the base, then creates a fresh update-XXXXXX folder with
 * mkdtemp; on any failure problem_ holds the reason and path_ stays empty. copy_in opens the
 * source once and checks, reads and copies through that one descriptor. The destructor removes the
 * folder and everything in it.
 */
#include "update_helper/work_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace vnt {
namespace {

namespace fs = std::filesystem;

// Reads errno, so it must be called right after the failing system call.
std::string system_reason(const fs::path& path) { return path.string() + ": " + std::strerror(errno); }

class open_file {
public:
    explicit open_file(int fd) : fd_(fd) {}
    ~open_file()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    open_file(const open_file&) = delete;
    open_file& operator=(const open_file&) = delete;

    explicit operator bool() const { return fd_ >= 0; }
    int get() const { return fd_; }

private:
    int fd_;
};

std::string base_problem(const fs::path& base)
{
    std::error_code error;
    fs::create_directories(base.parent_path(), error);
    if (error) {
        return base.parent_path().string() + ": " + error.message();
    }
    // An existing base is accepted here and then judged by the checks below, just like a new one.
    if (::mkdir(base.c_str(), 0700) != 0 && errno != EEXIST) {
        return system_reason(base);
    }
    struct stat info {};
    // lstat rather than stat, so a symbolic link in the base's place is reported instead of
    // followed.
    if (::lstat(base.c_str(), &info) != 0) {
        return system_reason(base);
    }
    // The base must be a folder owned by the effective user with no group or other write bit: mode
    // 0775 fails, while 0755 and 0700 pass.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return base.string() + " is not a folder that only user " + std::to_string(::geteuid()) + " can change";
    }
    return {};
}

bool write_all(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes is treated as failure so the loop cannot spin.
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

work_folder::work_folder(const fs::path& base) : problem_(base_problem(base))
{
    if (!problem_.empty()) {
        return;
    }
    // mkdtemp replaces the six X's in place and creates the folder with mode 700.
    std::string pattern = (base / "update-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        problem_ = system_reason(base);
        return;
    }
    path_ = pattern;
}

work_folder::~work_folder()
{
    if (!path_.empty()) {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
}

std::string work_folder::copy_in(const fs::path& source, std::string_view name, std::uintmax_t max_bytes) const
{
    // Not blocking: a FIFO in the file's place must not hold the helper up.
    const open_file in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!in) {
        return system_reason(source);
    }
    struct stat info {};
    if (::fstat(in.get(), &info) != 0) {
        return system_reason(source);
    }
    if (!S_ISREG(info.st_mode)) {
        return source.string() + " is not a regular file";
    }
    const fs::path target = path_ / name;
    // O_EXCL and O_NOFOLLOW refuse any name that already exists in the folder, a link included.
    const open_file out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out) {
        return system_reason(target);
    }
    std::array<char, 1 << 16> buffer;
    std::uintmax_t copied = 0;
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return system_reason(source);
        }
        if (got == 0) {
            return {};
        }
        copied += static_cast<std::uintmax_t>(got);
        // The limit is checked before each block is written. A file one byte over, such as 8 bytes
        // with a limit of 7, is refused with none of the block that crosses the limit written.
        if (copied > max_bytes) {
            return source.string() + " is larger than " + std::to_string(max_bytes) + " bytes";
        }
        if (!write_all(out.get(), buffer.data(), static_cast<std::size_t>(got))) {
            return system_reason(target);
        }
    }
}

}  // namespace vnt
