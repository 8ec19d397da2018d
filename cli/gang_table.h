// What a gang run shows: on a terminal a table of the sockets redrawn in
// place (programmer, chip, step, percent, result, reason); elsewhere one
// plain line per socket as it ends; then the summary.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cli/gang_run.h"

namespace vnt::cli {

class gang_table {
public:
    // The live table on `terminal`; without one, each plain line goes to `line`.
    gang_table(std::FILE* terminal, std::function<void(const std::string&)> line);
    void show(const std::vector<socket_state>& sockets);

private:
    std::FILE* terminal_;
    std::function<void(const std::string&)> line_;
    std::size_t drawn_ = 0;       // rows of the table on the screen
    std::vector<bool> reported_;  // plain lines: the sockets already reported
};

// One row of the table, or the plain line of an ended socket.
std::string socket_row(const socket_state& socket);

// The sockets that failed with their reasons, then "gang: 2 of 3 sockets passed".
std::vector<std::string> gang_summary(const std::vector<socket_state>& sockets);

}  // namespace vnt::cli
