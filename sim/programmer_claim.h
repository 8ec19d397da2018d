// The programmer's interface claim shared by the processes that use one
// state folder: like a real programmer, it serves one process at a time,
// and a second one's claim fails as busy until the first lets go.
#pragma once

#include <filesystem>

namespace vnt::sim {

class programmer_claim {
public:
    programmer_claim() = default;
    ~programmer_claim() { release(); }
    programmer_claim(const programmer_claim&) = delete;
    programmer_claim& operator=(const programmer_claim&) = delete;

    // Takes the claim kept in `folder`; true when this process holds it now,
    // false when another process does.
    bool take(const std::filesystem::path& folder);
    void release();

private:
    int fd_ = -1;
};

}  // namespace vnt::sim
