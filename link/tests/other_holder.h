// A process that holds a simulated programmer while it lives.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "link/cusb.h"
#include "link/programmer_ports.h"
#include "link/usb_binding.h"

namespace vnt::test {

// Another process that has claimed the simulated programmer with that ID,
// by default the first (both use one state folder, as two programs on one
// real programmer would). The test program defines VNT561SIM_PATH.
class other_holder {
public:
    explicit other_holder(const std::string& programmer = "")
    {
        if (::pipe(to_parent_) != 0 || ::pipe(to_child_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            set_usb_library_path(VNT561SIM_PATH);
            choose_programmer(programmer);
            const char claimed = cusb.Connent() ? 'y' : 'n';
            char done = 0;
            if (::write(to_parent_[1], &claimed, 1) != 1 || ::read(to_child_[0], &done, 1) < 0)
                ::_exit(2);
            ::_exit(0);
        }
        char claimed = 0;
        holding_ = pid_ > 0 && ::read(to_parent_[0], &claimed, 1) == 1 && claimed == 'y';
    }
    ~other_holder()
    {
        const char done = 1;
        if (pid_ > 0 && ::write(to_child_[1], &done, 1) == 1)
            ::waitpid(pid_, nullptr, 0);
        for (int fd : {to_parent_[0], to_parent_[1], to_child_[0], to_child_[1]})
            ::close(fd);
    }
    other_holder(const other_holder&) = delete;
    other_holder& operator=(const other_holder&) = delete;

    bool holding() const { return holding_; }

private:
    int to_parent_[2]{-1, -1};
    int to_child_[2]{-1, -1};
    pid_t pid_ = -1;
    bool holding_ = false;
};

}  // namespace vnt::test
