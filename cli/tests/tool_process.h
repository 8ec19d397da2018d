// vnt561-cli run as a process of its own, for what only a separate process
// shows: signals, exit statuses, a programmer shared between processes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "cli_fixture.h"

namespace vnt::cli::test {

// Where the tool's standard output goes: with its errors into output(), or
// into a pipe whose reader is gone before the tool starts (as after
// `| head -1` has its line).
enum class standard_output { with_errors, closed_pipe };

// The tool as a process of its own, its errors (and output) in one pipe.
class tool_process {
public:
    explicit tool_process(const std::vector<std::string>& args, standard_output output = standard_output::with_errors)
    {
        int fds[2];
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        int unread[2];
        EXPECT_EQ(::pipe2(unread, O_CLOEXEC), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::signal(SIGPIPE, SIG_DFL);  // as a shell starts it
            ::dup2(output == standard_output::closed_pipe ? unread[1] : fds[1], STDOUT_FILENO);
            ::dup2(fds[1], STDERR_FILENO);
            std::vector<char*> argv{const_cast<char*>(VNT561_CLI_PATH)};
            for (const auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(VNT561_CLI_PATH, argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        ::close(unread[0]);
        ::close(unread[1]);
        out_ = fds[0];
    }
    ~tool_process()
    {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(out_);
    }
    tool_process(const tool_process&) = delete;
    tool_process& operator=(const tool_process&) = delete;

    // Reads the output until it holds `text`; false when the tool ends or `limit` passes first.
    bool wait_for_output(std::string_view text, std::chrono::seconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!contains(output_, text)) {
            if (std::chrono::steady_clock::now() > until || !read_some(100))
                return false;
        }
        return true;
    }
    void signal(int sig) { ::kill(pid_, sig); }
    // The exit status, -1 when the tool did not exit by itself within `limit`.
    int wait_exit(std::chrono::seconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until)
                return -1;
            read_some(10);
        }
        reaped_ = true;
        while (read_some(0)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& output() const { return output_; }

private:
    // False at the end of the output.
    bool read_some(int wait_ms)
    {
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, wait_ms) <= 0)
            return wait_ms > 0;
        char buffer[4096];
        const ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n > 0)
            output_.append(buffer, static_cast<std::size_t>(n));
        return n > 0;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool reaped_ = false;
    std::string output_;
};

}  // namespace vnt::cli::test
