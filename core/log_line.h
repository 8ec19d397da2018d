// A line for the operator's log. Headless code returns these; the window
// prints them in colour, the command-line front end on its output.
#pragma once

#include <string>
#include <vector>

namespace vnt {

enum class log_colour {
    ok,       // green: normal progress and success
    ng,       // red: failures and refusals
    warning,  // yellow-green
    info,     // blue
};

struct log_line {
    log_colour colour = log_colour::ok;
    std::string text;

    friend bool operator==(const log_line&, const log_line&) = default;
};

using log_lines = std::vector<log_line>;

}  // namespace vnt
