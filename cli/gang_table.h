// What a gang run shows: on a terminal a table of the sockets redrawn in
// place (programmer, chip, step, percent, result, reason); elsewhere one
// plain line per socket as it ends; then the summary.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/gang_run.h"

namespace vnt::cli {

class gang_table {
public:
    gang_table(std::FILE* out, bool live);
    void show(const std::vector<socket_state>& sockets);

private:
    std::FILE* out_;
    bool live_;
    std::size_t drawn_ = 0;       // rows of the table on the screen
    std::vector<bool> reported_;  // plain lines: the sockets already reported
};

// One row of the table, or the plain line of an ended socket.
std::string socket_row(const socket_state& socket);

// "gang: 2 of 3 sockets passed", and the sockets that failed with their reasons.
std::vector<std::string> gang_summary(const std::vector<socket_state>& sockets);

}  // namespace vnt::cli
