// A gang run: one chip command on several programmers at once, one worker
// process per programmer (worker_process.h), each reporting in JSON lines
// (json_text.h). A socket passes only when its worker's result says ok and
// it exited 0; a worker that ends without a result fails its socket alone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cli/worker_process.h"

namespace vnt::cli {

struct socket_state {
    enum class outcome { running, passed, failed };
    std::string programmer;
    std::string chip;
    std::string step;
    std::uint32_t percent = 0;
    outcome result = outcome::running;
    std::string reason;
    // A mass run's chips so far, and why the last bad one failed.
    std::uint32_t good = 0;
    std::uint32_t bad = 0;
    std::string last_bad;
};

// Shows the sockets as they change; called after every batch of news.
using gang_display = std::function<void(const std::vector<socket_state>&)>;

// Runs `worker_args` plus --programmer ID --json --socket I/N for every ID of
// `programmers`, until every worker has ended; a stop request
// (core/stop_request.h) is passed on to the workers. The sockets as they ended.
std::vector<socket_state> run_gang(const std::vector<std::string>& programmers,
                                   const std::vector<std::string>& worker_args, worker_launcher& launcher,
                                   const gang_display& display);

// Takes one JSON line of a worker into its socket; true for its result.
bool take_worker_line(socket_state& socket, const std::string& line);

// Why a worker without a result ended as it did.
std::string worker_end_reason(const worker_end& end);

}  // namespace vnt::cli
