// The wire capture: one line per transfer, in order.
//   OUT <endpoint> <count> <bytes>   what the host wrote
//   IN <endpoint> <count> <bytes>    what the host received (count 0: nothing came)
//   CTRL <type> <request> <value> <index> <length>
//   NOTE <text>                      what the chip did that the wire does not show
// Numbers and bytes in upper-case hexadecimal, bytes without separators.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace vnt::sim {

std::string trace_transfer_line(std::string_view direction, int endpoint, std::span<const std::uint8_t> bytes);
std::string trace_control_line(int request_type, int request, int value, int index, int length);

class trace_writer {
public:
    // An empty path turns the trace off. False when the file cannot be
    // created, and the trace already open goes on. The file is started anew
    // at the first line written to it: several processes share a bus of
    // programmers, and one that only looks at a programmer must not wipe the
    // trace of the process that uses it.
    bool open(const std::string& path);
    void close();

    void out(int endpoint, std::span<const std::uint8_t> bytes);
    void in(int endpoint, std::span<const std::uint8_t> bytes);
    void control(int request_type, int request, int value, int index, int length);
    void note(const std::string& text);

private:
    bool recording() const { return file_ != nullptr || !pending_.empty(); }
    void line(const std::string& text);

    struct closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, closer> file_;
    std::string pending_;  // opened at the next line
};

}  // namespace vnt::sim
