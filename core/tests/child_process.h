// Runs part of a test in a child process: for what needs a process of its
// own (a second user of a file, resource limits, signals).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace vnt::testing {

// Runs `body` in a child process, which ends with its result; returns that,
// -1 when the child did not exit normally.
inline int in_child(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vnt::testing
