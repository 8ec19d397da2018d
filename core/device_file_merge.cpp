#include "core/device_file_merge.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include "core/database.h"
#include "core/db_records.h"
#include "core/file_save/file_replacement.h"
#include "core/globals.h"

namespace vnt {
namespace {

// The header fields a run can change independently, as [start, end). The
// table layout (20..43) must match for a merge at all.
constexpr std::array<std::pair<std::size_t, std::size_t>, 15> header_fields{{
    {0, 20}, {20, 44},
    {44, 60},  // the selection: positions and offsets of manufacturer and device
    {60, 62}, {62, 65}, {65, 66}, {66, 67}, {67, 68}, {68, 69}, {69, 78},
    {78, 79}, {79, 80}, {80, 81}, {81, 82}, {82, 256},
}};
constexpr std::size_t layout_start = 20;
constexpr std::size_t layout_end = 44;

bool same(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, std::size_t start, std::size_t end)
{
    return std::equal(a.begin() + static_cast<std::ptrdiff_t>(start), a.begin() + static_cast<std::ptrdiff_t>(end),
                      b.begin() + static_cast<std::ptrdiff_t>(start));
}

void take_if_changed(std::vector<std::uint8_t>& result, std::span<const std::uint8_t> base,
                     std::span<const std::uint8_t> ours, std::size_t start, std::size_t end)
{
    if (!same(base, ours, start, end)) {
        std::copy(ours.begin() + static_cast<std::ptrdiff_t>(start), ours.begin() + static_cast<std::ptrdiff_t>(end),
                  result.begin() + static_cast<std::ptrdiff_t>(start));
    }
}

class locked_file {
public:
    // Opens and locks the file that `path` names when the lock is granted
    // (a save by another process may have replaced it while this one waited).
    explicit locked_file(const std::filesystem::path& path)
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
            struct stat held {}, named {};
            if (locked != 0 || ::fstat(fd_, &held) != 0) {
                close();
                return;
            }
            if (::stat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev) {
                return;
            }
            close();
        }
    }
    ~locked_file() { close(); }
    locked_file(const locked_file&) = delete;
    locked_file& operator=(const locked_file&) = delete;

    bool is_open() const { return fd_ >= 0; }
    int fd() const { return fd_; }

private:
    void close()
    {
        if (fd_ >= 0) {
            ::close(std::exchange(fd_, -1));  // releases the lock
        }
    }

    int fd_ = -1;
};

std::vector<std::uint8_t> read_all(int fd)
{
    std::vector<std::uint8_t> bytes;
    std::array<std::uint8_t, 65536> piece{};
    for (;;) {
        const ssize_t n = ::read(fd, piece.data(), piece.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0 || bytes.size() + static_cast<std::size_t>(n) > device_buff.size()) {
            return n == 0 ? bytes : std::vector<std::uint8_t>{};
        }
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + n);
    }
}

}  // namespace

std::vector<std::uint8_t> merge_device_file(std::span<const std::uint8_t> base, std::span<const std::uint8_t> ours,
                                            std::span<const std::uint8_t> theirs)
{
    const std::size_t length = ours.size();
    if (length < fhead_def::record_size || base.size() != length || theirs.size() != length ||
        !same(base, theirs, layout_start, layout_end)) {
        return {ours.begin(), ours.end()};
    }
    std::vector<std::uint8_t> result(theirs.begin(), theirs.end());
    for (const auto& [start, end] : header_fields) {
        take_if_changed(result, base, ours, start, end);
    }
    fhead_def head;
    head.assign(ours.first(fhead_def::record_size));
    const std::size_t device_table = std::clamp<std::size_t>(head.device_table(), fhead_def::record_size, length);
    for (std::size_t at = fhead_def::record_size; at < length;) {
        const std::size_t unit = at < device_table ? manuf_def::record_size : device_def::record_size;
        const std::size_t end = std::min(at + unit, at < device_table ? device_table : length);
        take_if_changed(result, base, ours, at, end);
        at = end;
    }
    return result;
}

std::optional<save_failure> save_device_file_merged(const std::filesystem::path& path,
                                                    std::span<const std::uint8_t> base,
                                                    std::span<const std::uint8_t> ours)
{
    const locked_file file(path);
    if (!file.is_open()) {
        return replace_file(path, ours);
    }
    return replace_file(path, merge_device_file(base, ours, read_all(file.fd())));
}

}  // namespace vnt
