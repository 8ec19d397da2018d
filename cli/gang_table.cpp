/*
 * Formats socket_state values into fixed-width rows and a closing summary. gang_table::show is
 * called again and again with the whole list of sockets. On a terminal it redraws a header and
 * every row over the previous drawing, counting its rows in drawn_. Otherwise it writes each ended
 * socket once through line_, remembering in reported_ which sockets it has already written.
 */
#include "cli/gang_table.h"

#include <algorithm>
#include <utility>

namespace vnt::cli {

namespace {

// `text` cut or padded to `width` bytes; a cut ends on a whole UTF-8 character.
std::string cell(std::string text, std::size_t width)
{
    // Keeps width - 1 bytes plus "~", stepping back over UTF-8 continuation bytes (10xxxxxx).
    // Example: "aéb" (61 C3 A9 62) in width 3 starts at byte 2 (A9), backs up to byte 1 (C3), and
    // gives "a~ ".
    if (text.size() > width) {
        std::size_t end = width - 1;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        text = text.substr(0, end) + "~";
    }
    text.resize(width, ' ');
    return text;
}

// A running socket gets an empty result cell.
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

std::string socket_row(const socket_state& socket, bool mass)
{
    std::string row = cell(socket.programmer, 12) + " " + cell(socket.chip, 18) + " " + cell(socket.step, 26) + " " +
                      cell(std::to_string(socket.percent) + "%", 5) + " " + cell(result_text(socket.result), 5) + " ";
    if (!mass)
        return row + socket.reason;
    row += cell(std::to_string(socket.good) + "/" + std::to_string(socket.bad), 9) + " ";
    // In a mass run the reason column falls back to the last bad chip's reason while the socket
    // has no reason of its own.
    return row + (socket.reason.empty() ? socket.last_bad : socket.reason);
}

bool all_sockets_passed(const std::vector<socket_state>& sockets)
{
    return std::ranges::all_of(sockets,
                               [](const socket_state& s) { return s.result == socket_state::outcome::passed; });
}

// Three passes in this order: per-socket good and bad lines (mass runs only), then a "failed:"
// line for every socket not passed (a socket still running included), then the totals line.
std::vector<std::string> gang_summary(const std::vector<socket_state>& sockets, bool mass)
{
    std::vector<std::string> lines;
    std::uint32_t good = 0;
    std::uint32_t bad = 0;
    for (const auto& s : sockets) {
        if (!mass)
            continue;
        good += s.good;
        bad += s.bad;
        lines.push_back(s.programmer + ": " + std::to_string(s.good) + " good, " + std::to_string(s.bad) + " bad" +
                        (s.bad == 0 ? "" : " (the last bad chip: " + s.last_bad + ")"));
    }
    std::size_t passed = 0;
    for (const auto& s : sockets) {
        if (s.result == socket_state::outcome::passed)
            ++passed;
        else
            lines.push_back("failed: " + s.programmer + ": " + s.reason);
    }
    std::string last = "gang: " + std::to_string(passed) + " of " + std::to_string(sockets.size()) + " sockets passed";
    if (mass)
        last += "; " + std::to_string(good) + " good chips, " + std::to_string(bad) + " bad";
    lines.push_back(last);
    return lines;
}

gang_table::gang_table(std::FILE* terminal, std::function<void(const std::string&)> line, bool mass)
    : terminal_(terminal), line_(std::move(line)), mass_(mass)
{
}

void gang_table::show(const std::vector<socket_state>& sockets)
{
    if (terminal_ == nullptr) {
        // Grows with the list, so a socket is written once, the first time it is seen with a
        // result other than running.
        reported_.resize(sockets.size());
        for (std::size_t i = 0; i < sockets.size(); ++i)
            if (!reported_[i] && sockets[i].result != socket_state::outcome::running) {
                reported_[i] = true;
                line_(socket_row(sockets[i], mass_));
            }
        return;
    }
    if (drawn_ > 0)
        std::fprintf(terminal_, "\033[%zuA", drawn_);
    std::fprintf(terminal_, "\r\033[K%s\n",
                 (cell("programmer", 12) + " " + cell("chip", 18) + " " + cell("step", 26) + " " + cell("%", 5) + " " +
                  cell("result", 5) + " " + (mass_ ? cell("good/bad", 9) + " " : "") + "reason")
                     .c_str());
    for (const auto& s : sockets)
        std::fprintf(terminal_, "\r\033[K%s\n", socket_row(s, mass_).c_str());
    // The header counts as one row.
    drawn_ = sockets.size() + 1;
    std::fflush(terminal_);
}

}  // namespace vnt::cli
