#include "cli/terminal.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "cli/help_text.h"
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

bool is_terminal(std::FILE* stream)
{
    const int fd = fileno(stream);
    return fd >= 0 && isatty(fd) != 0;
}

}  // namespace

terminal::terminal(std::FILE* out, std::FILE* err)
    : out_(out), err_(err), out_colour_(is_terminal(out)), err_colour_(is_terminal(err)), bar_(err_colour_)
{
}

void terminal::put(std::FILE* stream, bool colour, const log_line& line)
{
    end_progress();
    if (std::ferror(stream) != 0)
        return;
    const std::string text = printable(line.text, line_breaks::kept);
    if (colour)
        std::fprintf(stream, "%s%s\033[0m\n", colour_code(line.colour), text.c_str());
    else
        std::fprintf(stream, "%s\n", text.c_str());
    std::fflush(stream);
}

void terminal::print(const log_line& line) { put(out_, out_colour_, line); }

void terminal::print(const log_lines& lines)
{
    for (const auto& l : lines)
        print(l);
}

void terminal::write(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fflush(out_);
}

void terminal::error(std::string_view text)
{
    error_line({log_colour::ng, std::string(program_name) + ": " + std::string(text)});
}

void terminal::error_line(const log_line& line) { put(err_, err_colour_, line); }

void terminal::error_lines(const log_lines& lines)
{
    for (const auto& l : lines)
        error_line(l);
}

void terminal::keep_output_for_data()
{
    data_ = out_;
    out_ = err_;
    out_colour_ = err_colour_;
}

void terminal::progress(std::uint32_t percent)
{
    if (!bar_ || static_cast<int>(percent) == shown_ || std::ferror(err_) != 0)
        return;
    shown_ = static_cast<int>(percent);
    const int filled = static_cast<int>(std::min<std::uint32_t>(percent, 100)) * bar_width / 100;
    std::fprintf(err_, "\r[%s%s] %3u%%", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(bar_width - filled), ' ').c_str(), percent);
    std::fflush(err_);
}

void terminal::end_progress()
{
    if (!bar_ || shown_ < 0 || std::ferror(err_) != 0)
        return;
    std::fprintf(err_, "\r%*s\r", bar_width + 8, "");
    std::fflush(err_);
    shown_ = -1;
}

}  // namespace vnt::cli
