// The lock that serialises every writer of the device database: an
// exclusive flock on the file itself. Writers replace the file by rename, so
// the lock is taken on the file that the path names once the lock is held.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vnt {

class device_file_lock {
public:
    // Opens the file at `path` and waits for the lock (a save by another
    // process may have replaced the file meanwhile: then the new one is
    // locked). Not open when the file cannot be opened or locked.
    explicit device_file_lock(const std::filesystem::path& path);
    ~device_file_lock();
    device_file_lock(const device_file_lock&) = delete;
    device_file_lock& operator=(const device_file_lock&) = delete;

    bool is_open() const { return fd_ >= 0; }
    // The whole locked file; empty when it cannot be read or is larger than
    // `device_buff`.
    std::vector<std::uint8_t> contents() const;

private:
    void close();

    int fd_ = -1;
};

}  // namespace vnt
