// The worker processes of a gang run: the command-line tool itself, started
// with an argument list (never through a shell), its standard output in a
// pipe the gang reads and its standard error discarded (its JSON lines carry
// every message).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace vnt::cli {

struct worker {
    pid_t pid = -1;
    int output = -1;  // the read end of its standard output
};

// How a worker ended, as waitpid() tells.
struct worker_end {
    int exit_status = -1;  // -1 when a signal ended it
    int signal = 0;
};

class worker_launcher {
public:
    virtual ~worker_launcher() = default;
    // A started worker, or nothing with the reason in `why`.
    virtual std::optional<worker> start(const std::vector<std::string>& args, std::string& why) = 0;
    // Waits for the worker to end.
    virtual worker_end wait(pid_t pid) = 0;
    // Asks the worker to stop (SIGTERM: it stops its run and reports).
    virtual void stop(pid_t pid) = 0;
};

// The program a gang starts as its workers: this process's own program,
// unless a test that runs the tool in-process names the tool's file.
std::string worker_program();
void set_worker_program(std::string path);

class spawned_workers : public worker_launcher {
public:
    explicit spawned_workers(std::string program = worker_program());
    std::optional<worker> start(const std::vector<std::string>& args, std::string& why) override;
    worker_end wait(pid_t pid) override;
    void stop(pid_t pid) override;

private:
    std::string program_;
};

}  // namespace vnt::cli
