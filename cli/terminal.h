// Output of the command-line tool: log lines on standard output (coloured
// on a terminal) and a progress bar on standard error when that is a terminal.
#pragma once

#include <cstdint>

#include "core/log_line.h"

namespace vnt::cli {

class terminal {
public:
    terminal();
    void print(const log_line& line);
    void print(const log_lines& lines);
    void progress(std::uint32_t percent);
    void end_progress();

private:
    bool colour_;
    bool bar_;
    int shown_ = -1;
};

}  // namespace vnt::cli
