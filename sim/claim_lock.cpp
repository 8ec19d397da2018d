#include "sim/claim_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vnt::sim {

namespace {

constexpr const char* lock_file_name = "claim.lock";

}  // namespace

bool claim_lock::acquire(const std::filesystem::path& folder)
{
    release();
    // Opened afresh for each claim, so that the lock belongs to this claim's
    // descriptor alone and to no descriptor a child process inherited.
    const int fd = ::open((folder / lock_file_name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void claim_lock::release()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace vnt::sim
