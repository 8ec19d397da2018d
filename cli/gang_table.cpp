#include "cli/gang_table.h"

#include <algorithm>

namespace vnt::cli {

namespace {

std::string cell(std::string text, std::size_t width)
{
    if (text.size() > width)
        text = text.substr(0, width - 1) + "~";
    text.resize(width, ' ');
    return text;
}

const char* result_text(socket_state::outcome result)
{
    switch (result) {
    case socket_state::outcome::passed: return "pass";
    case socket_state::outcome::failed: return "FAIL";
    case socket_state::outcome::running: break;
    }
    return "";
}

}  // namespace

std::string socket_row(const socket_state& socket)
{
    return cell(socket.programmer, 12) + " " + cell(socket.chip, 18) + " " + cell(socket.step, 26) + " " +
           cell(std::to_string(socket.percent) + "%", 5) + " " + cell(result_text(socket.result), 5) + " " +
           socket.reason;
}

std::vector<std::string> gang_summary(const std::vector<socket_state>& sockets)
{
    const auto passed = std::ranges::count(sockets, socket_state::outcome::passed, &socket_state::result);
    std::vector<std::string> lines{"gang: " + std::to_string(passed) + " of " + std::to_string(sockets.size()) +
                                   " sockets passed"};
    for (const auto& s : sockets)
        if (s.result != socket_state::outcome::passed)
            lines.push_back("failed: " + s.programmer + ": " + s.reason);
    return lines;
}

gang_table::gang_table(std::FILE* out, bool live) : out_(out), live_(live) {}

void gang_table::show(const std::vector<socket_state>& sockets)
{
    if (!live_) {
        reported_.resize(sockets.size());
        for (std::size_t i = 0; i < sockets.size(); ++i)
            if (!reported_[i] && sockets[i].result != socket_state::outcome::running) {
                reported_[i] = true;
                std::fprintf(out_, "%s\n", socket_row(sockets[i]).c_str());
            }
        std::fflush(out_);
        return;
    }
    if (drawn_ > 0)
        std::fprintf(out_, "\033[%zuA", drawn_);
    std::fprintf(out_, "\r\033[K%s\n",
                 (cell("programmer", 12) + " " + cell("chip", 18) + " " + cell("step", 26) + " " + cell("%", 5) + " " +
                  cell("result", 5) + " reason")
                     .c_str());
    for (const auto& s : sockets)
        std::fprintf(out_, "\r\033[K%s\n", socket_row(s).c_str());
    drawn_ = sockets.size() + 1;
    std::fflush(out_);
}

}  // namespace vnt::cli
