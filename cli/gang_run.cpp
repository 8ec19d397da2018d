/*
 * Starts one worker process per programmer and folds each worker's line-by-line JSON output into
 * that programmer's socket_state. Each worker gets the shared arguments plus --programmer, --json
 * and --socket index/count. The loop polls every output still open for up to 100 ms, passes a stop
 * request on once to all open workers, and redraws the display after each pass that saw input.
 * When a worker's output ends, settle reaps it and fails the socket if no result arrived, or if a
 * passed result came with a non-zero exit status.
 */
#include "cli/gang_run.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "core/stop_request.h"

namespace vnt::cli {

namespace {

// The milliseconds a pass waits for news before it looks at a stop request.
constexpr int poll_limit_ms = 100;

struct running_worker {
    worker process;
    // Bytes after the last newline wait here until a later read completes the line.
    std::string pending;  // a line not yet complete
    bool has_result = false;
    bool result_ok = false;
    bool open = true;
};

std::string text_member(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The lines complete so far go into the socket; false at the end of the output.
bool read_worker(running_worker& w, socket_state& socket)
{
    char buffer[4096];
    const ssize_t n = ::read(w.process.output, buffer, sizeof buffer);
    // A read interrupted by a signal keeps the worker open, while end of output or any other error
    // reports its end.
    if (n <= 0)
        return n < 0 && errno == EINTR;
    w.pending.append(buffer, static_cast<std::size_t>(n));
    // For example, pending "ab\ncd" hands over the line "ab" and keeps "cd".
    for (std::size_t end; (end = w.pending.find('\n')) != std::string::npos;) {
        const std::string line = w.pending.substr(0, end);
        w.pending.erase(0, end + 1);
        if (take_worker_line(socket, line)) {
            w.has_result = true;
            // A later result line replaces an earlier one.
            w.result_ok = socket.result == socket_state::outcome::passed;
        }
    }
    return true;
}

void settle(running_worker& w, socket_state& socket, worker_launcher& launcher)
{
    ::close(w.process.output);
    w.open = false;
    const worker_end end = launcher.wait(w.process.pid);
    if (!w.has_result) {
        socket.result = socket_state::outcome::failed;
        socket.reason = worker_end_reason(end);
    } else if (w.result_ok && end.exit_status != 0) {
        socket.result = socket_state::outcome::failed;
        socket.reason = worker_end_reason(end);
    }
}

}  // namespace

bool take_worker_line(socket_state& socket, const std::string& line)
{
    // Parsing without exceptions turns malformed text into a discarded value that is not an
    // object, so such lines are ignored.
    const auto object = nlohmann::json::parse(line, nullptr, false);
    if (!object.is_object())
        return false;
    const std::string event = text_member(object, "event");
    if (event == "message") {
        socket.step = text_member(object, "text");
    } else if (event == "progress") {
        // Only unsigned numbers are taken, so a negative or fractional percent leaves the old
        // value.
        if (const auto percent = object.find("percent"); percent != object.end() && percent->is_number_unsigned())
            socket.percent = percent->get<std::uint32_t>();
    } else if (event == "chip") {
        const auto number = [&](const char* key) {
            const auto found = object.find(key);
            return found != object.end() && found->is_number_unsigned() ? found->get<std::uint32_t>() : 0u;
        };
        socket.good = number("good");
        socket.bad = number("bad");
        // The reason is recorded unless "ok" is present and true, so a chip line without "ok"
        // counts as bad.
        if (const auto ok = object.find("ok"); ok == object.end() || !ok->is_boolean() || !ok->get<bool>())
            socket.last_bad = text_member(object, "reason");
    } else if (event == "result") {
        const auto ok = object.find("ok");
        const bool passed = ok != object.end() && ok->is_boolean() && ok->get<bool>();
        socket.result = passed ? socket_state::outcome::passed : socket_state::outcome::failed;
        socket.reason = text_member(object, "reason");
        socket.chip = text_member(object, "chip");
        // Only a result line returns true, and the caller uses that to mark the worker as having a
        // result.
        return true;
    }
    return false;
}

std::string worker_end_reason(const worker_end& end)
{
    // A signal is reported first, because the exit status has no meaning when one is set.
    if (end.signal != 0)
        return "the worker was killed by signal " + std::to_string(end.signal) + " (" + strsignal(end.signal) +
               ") before its result";
    return "the worker ended with exit status " + std::to_string(end.exit_status) + " without a result";
}

std::vector<socket_state> run_gang(const std::vector<std::string>& programmers,
                                   const std::vector<std::string>& worker_args, worker_launcher& launcher,
                                   const gang_display& display)
{
    const auto count = programmers.size();
    std::vector<socket_state> sockets(count);
    std::vector<running_worker> workers(count);
    for (std::size_t i = 0; i < count; ++i) {
        sockets[i].programmer = programmers[i];
        std::vector<std::string> args = worker_args;
        // For example, the second of three programmers gets "--socket 1/3".
        args.insert(args.end(), {"--programmer", programmers[i], "--json", "--socket",
                                 std::to_string(i) + "/" + std::to_string(count)});
        std::string why;
        if (const auto started = launcher.start(args, why)) {
            workers[i].process = *started;
        } else {
            // A worker that never started is never polled, and its socket is already failed.
            workers[i].open = false;
            sockets[i].result = socket_state::outcome::failed;
            sockets[i].reason = "the worker could not be started: " + why;
        }
    }
    display(sockets);
    bool stopping = false;
    for (;;) {
        std::vector<pollfd> watched;
        std::vector<std::size_t> owners;
        for (std::size_t i = 0; i < count; ++i)
            if (workers[i].open) {
                watched.push_back({workers[i].process.output, POLLIN, 0});
                owners.push_back(i);
            }
        if (watched.empty())
            break;
        // The stop is sent only once, and the loop keeps reading until the workers close their
        // output, so their last lines and results still arrive.
        if (!stopping && stop_requested() != 0) {
            stopping = true;
            for (const auto i : owners)
                launcher.stop(workers[i].process.pid);
        }
        // A timeout, or a poll interrupted by a signal, simply starts a new pass, which checks for
        // a stop again.
        if (::poll(watched.data(), watched.size(), poll_limit_ms) <= 0)
            continue;
        for (std::size_t k = 0; k < watched.size(); ++k) {
            const std::size_t i = owners[k];
            // Any event, including a hang-up, leads to a read, and a read that finds the end
            // closes and reaps that worker.
            if (watched[k].revents != 0 && !read_worker(workers[i], sockets[i]))
                settle(workers[i], sockets[i], launcher);
        }
        display(sockets);
    }
    display(sockets);
    return sockets;
}

}  // namespace vnt::cli
