// What a gang run shows: on a terminal a table of the sockets redrawn in
// place (programmer, chip, step, percent, result, in a mass run the good and
// bad chips, reason); elsewhere one plain line per socket as it ends; then
// the summary.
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
    gang_table(std::FILE* terminal, std::function<void(const std::string&)> line, bool mass);
    void show(const std::vector<socket_state>& sockets);

private:
    std::FILE* terminal_;
    std::function<void(const std::string&)> line_;
    bool mass_;
    std::size_t drawn_ = 0;       // rows of the table on the screen
    std::vector<bool> reported_;  // plain lines: the sockets already reported
};

// One row of the table, or the plain line of an ended socket.
std::string socket_row(const socket_state& socket, bool mass);

// The sockets that failed with their reasons, then "gang: 2 of 3 sockets
// passed"; in a mass run each socket's good and bad chips first, and the
// last line adds the totals.
std::vector<std::string> gang_summary(const std::vector<socket_state>& sockets, bool mass);

// Whether the summary tells of a gang in which every socket passed.
bool all_sockets_passed(const std::vector<socket_state>& sockets);

}  // namespace vnt::cli
