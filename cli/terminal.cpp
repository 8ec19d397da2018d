#include "cli/terminal.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace vnt::cli {

namespace {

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

}  // namespace

terminal::terminal() : colour_(isatty(STDOUT_FILENO) != 0), bar_(isatty(STDERR_FILENO) != 0) {}

void terminal::print(const log_line& line)
{
    end_progress();
    if (colour_)
        std::printf("%s%s\033[0m\n", colour_code(line.colour), line.text.c_str());
    else
        std::printf("%s\n", line.text.c_str());
    std::fflush(stdout);
}

void terminal::print(const log_lines& lines)
{
    for (const auto& l : lines)
        print(l);
}

void terminal::progress(std::uint32_t percent)
{
    if (!bar_ || static_cast<int>(percent) == shown_)
        return;
    shown_ = static_cast<int>(percent);
    constexpr int width = 40;
    const int filled = static_cast<int>(percent) * width / 100;
    std::fprintf(stderr, "\r[%s%s] %3u%%", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(width - filled), ' ').c_str(), percent);
    std::fflush(stderr);
}

void terminal::end_progress()
{
    if (!bar_ || shown_ < 0)
        return;
    std::fprintf(stderr, "\r%60s\r", "");
    shown_ = -1;
}

}  // namespace vnt::cli
