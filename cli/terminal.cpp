/*
 * Formats and writes the tool's output. Every log line passes through show, which remembers the
 * first red line that is not a summary for failure(). Outside JSON mode show writes the line to
 * its own stream. In JSON mode it writes the line to the error stream and emits a "message" event
 * on the output stream. put writes every text line: it first clears the progress bar, makes
 * control characters printable, colours the line on a terminal, and skips a stream that has had a
 * write error. progress draws a bar on a terminal error stream and, in JSON mode, emits "progress"
 * events tied to the last message.
 */
#include "cli/terminal.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "cli/cli_texts.h"
#include "cli/help_text.h"
#include "cli/json_text.h"
#include "core/printable_text.h"

namespace vnt::cli {

namespace {

constexpr int bar_width = 40;

const char* colour_code(log_colour c)
{
    switch (c) {
    case log_colour::ok: return "\033[32m";
    case log_colour::ng: return "\033[31m";
    case log_colour::warning: return "\033[92m";
    case log_colour::info: return "\033[34m";
    }
    return "";
}

std::string_view kind_name(log_colour c)
{
    switch (c) {
    case log_colour::ok: return "ok";
    case log_colour::ng: return "error";
    case log_colour::warning: return "warning";
    case log_colour::info: return "info";
    }
    // This return is reached only for a value outside the four enumerators.
    return "info";
}

// The elapsed time and the result number, red after a failure but no reason for it.
bool is_summary_line(std::string_view text)
{
    // The result prefix is checked in both languages, because the log may be in either.
    return text.starts_with("TIME: ") || text.starts_with(txt::result.en) || text.starts_with(txt::result.zh);
}

bool is_terminal(std::FILE* stream)
{
    const int fd = fileno(stream);
    // fileno gives -1 for a stream without a descriptor, and that stream counts as no terminal.
    return fd >= 0 && isatty(fd) != 0;
}

}  // namespace

// bar_ is fixed here from the error stream, so emit_json and keep_output_for_data leave the bar as
// it is.
terminal::terminal(std::FILE* out, std::FILE* err)
    : out_(out), err_(err), out_colour_(is_terminal(out)), err_colour_(is_terminal(err)), bar_(err_colour_)
{
}

void terminal::put(std::FILE* stream, bool colour, const log_line& line)
{
    // The bar is drawn with a carriage return and no line end, so it is wiped first to keep a line
    // from starting in the middle of the bar.
    end_progress();
    // Once a write has failed, for example on a pipe whose reader is gone with SIGPIPE ignored,
    // the stream is skipped for good.
    if (std::ferror(stream) != 0)
        return;
    const std::string text = printable(line.text, line_breaks::kept);
    if (colour)
        std::fprintf(stream, "%s%s\033[0m\n", colour_code(line.colour), text.c_str());
    else
        std::fprintf(stream, "%s\n", text.c_str());
    std::fflush(stream);
}

void terminal::show(std::FILE* stream, bool colour, const log_line& line)
{
    // Only the first such line is kept, so later red lines that follow from it do not replace the
    // cause.
    if (line.colour == log_colour::ng && first_failure_.empty() && !is_summary_line(line.text))
        first_failure_ = line.text;
    if (!json_) {
        put(stream, colour, line);
        return;
    }
    // In JSON mode the readable text always goes to the error stream, whichever stream was asked
    // for, and the line becomes the step of later progress events.
    put(err_, err_colour_, line);
    step_ = line.text;
    emit(json_event("message").add("text", line.text).add("kind", kind_name(line.colour)).text());
}

void terminal::emit(const std::string& object)
{
    if (std::ferror(out_) != 0)
        return;
    std::fprintf(out_, "%s\n", object.c_str());
    std::fflush(out_);
}

void terminal::emit_json()
{
    // Turning colour off also makes output_is_terminal() false, so no display of its own draws
    // into the JSON stream.
    json_ = true;
    out_colour_ = false;
}

void terminal::print(const log_line& line) { show(out_, out_colour_, line); }

void terminal::print(const log_lines& lines)
{
    for (const auto& l : lines)
        print(l);
}

void terminal::write(std::string_view text)
{
    // Plain text bypasses show, so it gets no colour, no failure capture and no JSON wrapping.
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fflush(out_);
}

void terminal::error(std::string_view text)
{
    error_line({log_colour::ng, std::string(program_name) + ": " + std::string(text)});
    // The text is stored without the program name, and failure() prefers it over the first red
    // line.
    tool_error_ = text;
}

void terminal::error_line(const log_line& line) { show(err_, err_colour_, line); }

void terminal::error_lines(const log_lines& lines)
{
    for (const auto& l : lines)
        error_line(l);
}

void terminal::keep_output_for_data()
{
    // data_ keeps the original output stream for the data, and log lines and their colour setting
    // now follow the error stream.
    data_ = out_;
    out_ = err_;
    out_colour_ = err_colour_;
}

void terminal::progress(std::uint32_t percent)
{
    // json_percent_ starts at -1, so the first report is always emitted, and after that only
    // changes are.
    if (json_ && static_cast<int>(percent) != json_percent_) {
        json_percent_ = static_cast<int>(percent);
        emit(json_event("progress").add("percent", std::int64_t{percent}).add("step", step_).text());
    }
    if (!bar_ || static_cast<int>(percent) == shown_ || std::ferror(err_) != 0)
        return;
    shown_ = static_cast<int>(percent);
    // The value is clamped for the bar only, so 37 gives 37*40/100 = 14 '#' and 26 spaces, while
    // the printed number stays unclamped.
    const int filled = static_cast<int>(std::min<std::uint32_t>(percent, 100)) * bar_width / 100;
    std::fprintf(err_, "\r[%s%s] %3u%%", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(bar_width - filled), ' ').c_str(), percent);
    std::fflush(err_);
}

void terminal::answered(const log_lines& question, std::string_view answer)
{
    std::string text;
    for (const auto& line : question)
        text += (text.empty() ? "" : "\n") + line.text;
    print_as(question, json_event("question").add("text", text).add("answer", answer).text());
}

void terminal::print_as(const log_lines& lines, const std::string& event)
{
    if (!json_) {
        print(lines);
        return;
    }
    for (const auto& line : lines)
        put(err_, err_colour_, line);
    emit(event);
}

void terminal::end_progress()
{
    if (!bar_ || shown_ < 0 || std::ferror(err_) != 0)
        return;
    // The bar takes 1+40+2+3+1 = 47 columns, and 48 spaces cover all of it before the cursor
    // returns to the line start.
    std::fprintf(err_, "\r%*s\r", bar_width + 8, "");
    std::fflush(err_);
    // After a reset, the next progress call redraws the bar even at the same percent.
    shown_ = -1;
}

}  // namespace vnt::cli
