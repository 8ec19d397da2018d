/*
 * Starts a program with posix_spawn, by its path alone since posix_spawn does not search PATH, and
 * waits for it to end. When output is captured, the program's standard output goes to a pipe.
 * read_all drains that pipe before wait_for collects the exit status; reading first keeps a child
 * that fills the pipe from blocking forever. Every failure comes back as a problem text with exit
 * code -1, not as an exception.
 */
#include "update_helper/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace vnt {
namespace {

// apt-get asks nothing (DEBIAN_FRONTEND): there is no terminal to answer on.
constexpr std::array<const char*, 3> environment{"PATH=/usr/sbin:/usr/bin:/sbin:/bin", "DEBIAN_FRONTEND=noninteractive",
                                                 nullptr};
// The most standard output kept; what a package tool prints to it is short.
constexpr std::size_t output_limit = 1 << 16;

class spawn_actions {
public:
    spawn_actions() { ::posix_spawn_file_actions_init(&actions_); }
    ~spawn_actions() { ::posix_spawn_file_actions_destroy(&actions_); }
    spawn_actions(const spawn_actions&) = delete;
    spawn_actions& operator=(const spawn_actions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
};

std::string read_all(int fd)
{
    std::string text;
    std::array<char, 4096> buffer;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        // A read cut short by a signal is retried; any other error ends the text as if at end of
        // file.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return text;
        }
        // Read on to the end so that the program never blocks on a full pipe.
        if (text.size() < output_limit) {
            // Past 65536 bytes the rest is read and dropped. With 65000 bytes kept and 4096 read,
            // only 536 are appended.
            text.append(buffer.data(), std::min(static_cast<std::size_t>(got), output_limit - text.size()));
        }
    }
}

program_result wait_for(pid_t child, const std::string& program)
{
    int status = 0;
    // A wait cut short by a signal is retried; any other error is reported with -1.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return {-1, {}, program + ": " + std::strerror(errno)};
        }
    }
    if (WIFEXITED(status)) {
        return {WEXITSTATUS(status), {}, {}};
    }
    // A child ended by a signal has no exit code, so the result is -1 with the signal number in
    // the problem.
    return {-1, {}, program + " was stopped by signal " + std::to_string(WTERMSIG(status))};
}

}  // namespace

program_result run_program(const std::vector<std::string>& arguments, program_output output)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // front() requires at least one argument, the program's path.
    const std::string& program = arguments.front();

    int pipe_ends[2] = {-1, -1};
    // O_CLOEXEC keeps both pipe ends out of the child; the dup2 action gives the child a standard
    // output that is not close-on-exec.
    if (output == program_output::captured && ::pipe2(pipe_ends, O_CLOEXEC) != 0) {
        return {-1, {}, "pipe: " + std::string(std::strerror(errno))};
    }
    spawn_actions actions;
    ::posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output == program_output::captured) {
        ::posix_spawn_file_actions_adddup2(actions.get(), pipe_ends[1], STDOUT_FILENO);
    }
    pid_t child = 0;
    const int failed = ::posix_spawn(&child, program.c_str(), actions.get(), nullptr, argv.data(),
                                     const_cast<char**>(environment.data()));
    // The parent's copy of the write end must be closed here, or read_all would never see end of
    // file.
    if (output == program_output::captured) {
        ::close(pipe_ends[1]);
    }
    if (failed != 0) {
        if (output == program_output::captured) {
            ::close(pipe_ends[0]);
        }
        return {-1, {}, program + ": " + std::strerror(failed)};
    }
    std::string captured;
    if (output == program_output::captured) {
        captured = read_all(pipe_ends[0]);
        ::close(pipe_ends[0]);
    }
    program_result result = wait_for(child, program);
    result.output = std::move(captured);
    return result;
}

}  // namespace vnt
