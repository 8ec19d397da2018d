/*
 * Starts gang workers with posix_spawn, never a shell. Each worker's standard output goes to a
 * close-on-exec pipe whose read end the caller receives, its standard error is opened on
 * /dev/null, and SIGINT, SIGTERM and SIGPIPE are reset to their defaults. The program path is one
 * process-wide string that defaults to /proc/self/exe and that set_worker_program replaces.
 * spawned_workers copies that string when it is built, so a later change does not reach launchers
 * that already exist.
 */
#include "cli/worker_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace vnt::cli {

namespace {

std::string& chosen_program()
{
    // A function-local static, built on first use; the returned reference is what
    // set_worker_program assigns into.
    static std::string program = "/proc/self/exe";
    return program;
}

}  // namespace

std::string worker_program() { return chosen_program(); }
void set_worker_program(std::string path) { chosen_program() = std::move(path); }

spawned_workers::spawned_workers(std::string program) : program_(std::move(program)) {}

std::optional<worker> spawned_workers::start(const std::vector<std::string>& args, std::string& why)
{
    int fds[2];
    // O_CLOEXEC keeps both ends out of the worker; the dup2 copy on its standard output does not
    // carry the flag.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The worker starts with the signals as a shell would give them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv{program_.data()};
    // Copies give argv writable char buffers that stay alive until posix_spawn returns.
    std::vector<std::string> copies(args);
    for (auto& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno, hence strerror(failed).
    const int failed = posix_spawn(&pid, program_.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (failed != 0) {
        ::close(fds[0]);
        why = std::strerror(failed);
        return std::nullopt;
    }
    return worker{pid, fds[0]};
}

worker_end spawned_workers::wait(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        // Any error other than EINTR yields the default worker_end, exit status -1 with signal 0.
        if (errno != EINTR)
            return {};
    }
    if (WIFSIGNALED(status))
        return {-1, WTERMSIG(status)};
    return {WEXITSTATUS(status), 0};
}

void spawned_workers::stop(pid_t pid) { ::kill(pid, SIGTERM); }

}  // namespace vnt::cli
