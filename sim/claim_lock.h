// The programmer's interface can be claimed by one process at a time. Processes
// that share a state folder share one simulated programmer, so the claim is an
// exclusive lock on a file in that folder; the system drops it when the
// holding process ends, however it ends.
#pragma once

#include <filesystem>

namespace vnt::sim {

class claim_lock {
public:
    claim_lock() = default;
    ~claim_lock() { release(); }
    claim_lock(const claim_lock&) = delete;
    claim_lock& operator=(const claim_lock&) = delete;

    // True when this process now holds the claim in `folder`; false while
    // another process holds it (or the lock file cannot be opened).
    bool acquire(const std::filesystem::path& folder);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace vnt::sim
