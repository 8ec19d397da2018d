// Output of the command-line tool: log lines on the output stream (coloured
// when it is a terminal), the tool's own errors on the error stream, and a
// progress bar on the error stream when that is a terminal. Control
// characters in the lines are shown escaped (printable_text.h). A stream
// whose reader is gone (a closed pipe) is written no more, quietly: the run
// goes on without it.
//
// In JSON mode the output stream carries one JSON object per line
// (json_text.h): each log line and error becomes a "message" event, the
// progress a "progress" event, an answered question a "question" event; the
// text a person reads goes to the error stream.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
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
    // A question of the programmer's run and the answer the options gave.
    void answered(const log_lines& question, std::string_view answer);
    // Log lines that JSON mode shows as `event` (a JSON object) on the
    // output stream, the lines going to the error stream.
    void print_as(const log_lines& lines, const std::string& event);

    // The output stream, for a display of its own (gang_table.h), and
    // whether it is a terminal (never in JSON mode).
    std::FILE* output() const { return out_; }
    bool output_is_terminal() const { return out_colour_; }

    // From now on in JSON mode.
    void emit_json();
    bool json() const { return json_; }
    // A JSON object of the caller's, as one line of the output stream.
    void emit(const std::string& object);
    // Why the run failed, as far as the lines tell: the tool's last error,
    // else the first red line of the log other than the elapsed time and the
    // result; "" when there was none.
    const std::string& failure() const { return tool_error_.empty() ? first_failure_ : tool_error_; }
    // From now on failure() tells of what follows only (the next chip of a mass run).
    void forget_failure()
    {
        tool_error_.clear();
        first_failure_.clear();
    }

    // From now on the log lines go to the error stream as well, so that the
    // output stream carries only the data written to data_output().
    void keep_output_for_data();
    std::FILE* data_output() const { return data_; }

private:
    void put(std::FILE* stream, bool colour, const log_line& line);
    // A line of the log or an error: as text, and in JSON mode as a message event too.
    void show(std::FILE* stream, bool colour, const log_line& line);

    std::FILE* data_ = nullptr;
    std::FILE* out_;
    std::FILE* err_;
    bool out_colour_;
    bool err_colour_;
    bool bar_;
    int shown_ = -1;
    bool json_ = false;
    int json_percent_ = -1;
    std::string step_;  // the last message, the step a progress event belongs to
    std::string tool_error_;
    std::string first_failure_;
};

}  // namespace vnt::cli
