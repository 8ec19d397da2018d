/*
 * Formats capture lines and appends them to a trace file that is opened lazily. open only checks
 * that the path can be created, using append mode so that existing content survives, and stores it
 * in pending_. The first line written then truncates the file and moves it into file_. Transfers
 * are formatted only while either field shows a trace is set. control and note always format and
 * rely on line to drop text when no file is open.
 */
#include "sim/trace_writer.h"

#include <array>

namespace vnt::sim {

std::string trace_transfer_line(std::string_view direction, int endpoint, std::span<const std::uint8_t> bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::array<char, 32> head{};
    // For endpoint 0x81 and 3 bytes the head is " 81 3 ", giving for example "IN 81 3 0102A0".
    std::snprintf(head.data(), head.size(), " %02X %zX ", static_cast<unsigned>(endpoint & 0xFF), bytes.size());
    std::string text = std::string(direction) + head.data();
    text.reserve(text.size() + bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0x0F]);
    }
    // With no bytes the trailing blank is dropped, giving "IN 81 0".
    if (bytes.empty())
        text.pop_back();
    return text;
}

std::string trace_control_line(int request_type, int request, int value, int index, int length)
{
    std::array<char, 64> text{};
    // Each field is masked to its width, and a negative length is printed as 0.
    std::snprintf(text.data(), text.size(), "CTRL %02X %02X %04X %04X %X", static_cast<unsigned>(request_type & 0xFF),
                  static_cast<unsigned>(request & 0xFF), static_cast<unsigned>(value & 0xFFFF),
                  static_cast<unsigned>(index & 0xFFFF), static_cast<unsigned>(length < 0 ? 0 : length));
    return text.data();
}

bool trace_writer::open(const std::string& path)
{
    if (path.empty()) {
        close();
        return true;
    }
    // Append mode creates a missing file without cutting an existing one. On failure the function
    // returns before the current trace is touched.
    std::FILE* probe = std::fopen(path.c_str(), "a");
    if (probe == nullptr)
        return false;
    std::fclose(probe);
    // Closes any earlier file so that the new path takes over at the next line.
    file_.reset();
    pending_ = path;
    return true;
}

void trace_writer::close()
{
    file_.reset();
    pending_.clear();
}

void trace_writer::line(const std::string& text)
{
    if (!pending_.empty()) {
        // "w" truncates here. If this open fails, pending_ is still cleared, so this and all later
        // lines are dropped until open is called again.
        file_.reset(std::fopen(pending_.c_str(), "w"));
        pending_.clear();
    }
    if (!file_)
        return;
    std::fputs(text.c_str(), file_.get());
    std::fputc('\n', file_.get());
    // Flushed per line so each line is in the file as soon as it is written.
    std::fflush(file_.get());
}

void trace_writer::out(int endpoint, std::span<const std::uint8_t> bytes)
{
    // The check skips building the hex text when no trace is set.
    if (recording())
        line(trace_transfer_line("OUT", endpoint, bytes));
}

void trace_writer::in(int endpoint, std::span<const std::uint8_t> bytes)
{
    if (recording())
        line(trace_transfer_line("IN", endpoint, bytes));
}

void trace_writer::control(int request_type, int request, int value, int index, int length)
{
    line(trace_control_line(request_type, request, value, index, length));
}

void trace_writer::note(const std::string& text) { line("NOTE " + text); }

}  // namespace vnt::sim
