/*
 * Holds an exclusive, non-blocking flock on claim.lock in a state folder. The open descriptor is
 * the claim, so closing it lets another process take it.
 */
#include "sim/programmer_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vnt::sim {

namespace {

constexpr const char* claim_file = "claim.lock";

}  // namespace

bool programmer_claim::take(const std::filesystem::path& folder)
{
    if (fd_ >= 0)
        return true;
    const int fd = ::open((folder / claim_file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return true;  // a folder that holds no lock cannot be shared either
    // LOCK_NB makes the call fail at once when another process already holds the lock.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void programmer_claim::release()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace vnt::sim
