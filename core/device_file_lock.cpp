/*
 * Serialises writers of the device database with an exclusive flock, keeping the descriptor open
 * for the lock's lifetime. Because writers replace the file by rename, the constructor re-checks
 * after locking that the path still names the locked inode. contents then reads through that same
 * descriptor.
 */
#include "core/device_file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include "core/globals.h"

namespace vnt {

device_file_lock::device_file_lock(const std::filesystem::path& path)
{
    for (;;) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            return;
        }
        int locked = 0;
        do {
            locked = ::flock(fd_, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        struct stat held {
        }, named{};
        if (locked != 0 || ::fstat(fd_, &held) != 0) {
            close();
            return;
        }
        // A different inode or device, or a failed stat, means the file was replaced or removed
        // while waiting. The old one is unlocked and the loop opens the path again.
        if (::stat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
            return;
        }
        close();
    }
}

device_file_lock::~device_file_lock() { close(); }

void device_file_lock::close()
{
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));  // releases the lock
    }
}

std::vector<std::uint8_t> device_file_lock::contents() const
{
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 65536> piece{};
    for (std::uint64_t at = 0;;) {
        const ssize_t n = ::pread(fd_, piece.data(), piece.size(), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // End of file returns the bytes gathered. A read error, or growth past device_buff's size,
        // returns empty.
        if (n <= 0 || bytes.size() + static_cast<std::size_t>(n) > device_buff.size()) {
            return n == 0 ? bytes : std::vector<std::uint8_t>{};
        }
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + n);
        at += static_cast<std::uint64_t>(n);
    }
}

}  // namespace vnt
