// Output of the command-line tool: log lines on the output stream (coloured
// when it is a terminal), the tool's own errors on the error stream, and a
// progress bar on the error stream when that is a terminal. Control
// characters in the lines are shown escaped (printable_text.h). A stream
// whose reader is gone (a closed pipe) is written no more, quietly: the run
// goes on without it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "core/log_line.h"

namespace vnt::cli {

class terminal {
public:
    terminal(std::FILE* out, std::FILE* err);

    // A line of the log (standard output).
    void print(const log_line& line);
    void print(const log_lines& lines);
    // Plain text as it is (help, version).
    void write(std::string_view text);
    // An error of the tool itself: "vnt561-cli: <text>" on the error stream.
    void error(std::string_view text);
    // A line that explains an error (a candidate, a file message), on the error stream.
    void error_line(const log_line& line);
    void error_lines(const log_lines& lines);

    void progress(std::uint32_t percent);
    void end_progress();

    // From now on the log lines go to the error stream as well, so that the
    // output stream carries only the data written to data_output().
    void keep_output_for_data();
    std::FILE* data_output() const { return data_; }

private:
    void put(std::FILE* stream, bool colour, const log_line& line);

    std::FILE* data_ = nullptr;
    std::FILE* out_;
    std::FILE* err_;
    bool out_colour_;
    bool err_colour_;
    bool bar_;
    int shown_ = -1;
};

}  // namespace vnt::cli
