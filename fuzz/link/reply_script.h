// The script a fuzz input gives the stand-in libusb library: what each bulk
// read returns, in order. Per read:
//
//   shape          0 time-out, 1 the expected length (one less than asked),
//                  2 all that was asked, 3 a short count (u16 that follows,
//                  modulo the size asked), 4 a transfer error; any other
//                  value is taken modulo 5
//   [count u16]    shape 3 only
//   literal, fill  when bytes arrive: a literal length L, L bytes, then the
//                  byte that fills the rest of the count
//
// Past the end of the script every read times out. Shared by the stand-in
// library and by the tool that records seeds from the simulator.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vnt::fuzz {

inline constexpr int script_timeout = -110;  // -ETIMEDOUT, as libusb-0.1 reports it
inline constexpr int script_io_error = -5;   // -EIO

enum script_shape : std::uint8_t { shape_timeout, shape_expected, shape_all, shape_count, shape_error, shape_kinds };

// Plays a script back, one read at a time.
class reply_player {
public:
    explicit reply_player(std::span<const std::uint8_t> script) : script_(script) {}

    // Fills `out` as the next read of out.size() bytes does; returns its count.
    int next_read(std::span<std::uint8_t> out)
    {
        const int size = static_cast<int>(out.size());
        if (at_ >= script_.size() || size <= 0) {
            return script_timeout;
        }
        int count = 0;
        switch (take() % shape_kinds) {
        case shape_timeout: return script_timeout;
        case shape_error: return script_io_error;
        case shape_expected: count = size - 1; break;
        case shape_all: count = size; break;
        default: {
            const unsigned low = take();
            const unsigned high = take();
            count = static_cast<int>((low | high << 8) % static_cast<unsigned>(size));
            break;
        }
        }
        const auto received = out.first(static_cast<std::size_t>(count));
        const std::size_t literal = std::min<std::size_t>(take(), received.size());
        for (std::size_t i = 0; i < literal; ++i) {
            received[i] = take();
        }
        std::fill(received.begin() + static_cast<std::ptrdiff_t>(literal), received.end(), take());
        return count;
    }

private:
    std::uint8_t take() { return at_ < script_.size() ? script_[at_++] : 0; }

    std::span<const std::uint8_t> script_;
    std::size_t at_ = 0;
};

// Writes what a real read returned as a script entry that plays it back: its
// count exactly, its first 255 bytes exactly and the rest as one fill byte.
inline void record_read(std::vector<std::uint8_t>& script, std::span<const std::uint8_t> asked, int count)
{
    if (count < 0) {
        script.push_back(count == script_timeout ? shape_timeout : shape_error);
        return;
    }
    const auto size = static_cast<int>(asked.size());
    if (count == size - 1) {
        script.push_back(shape_expected);
    } else if (count == size) {
        script.push_back(shape_all);
    } else {
        script.push_back(shape_count);
        script.push_back(static_cast<std::uint8_t>(count & 0xFF));
        script.push_back(static_cast<std::uint8_t>(count >> 8));
    }
    const auto received = asked.first(static_cast<std::size_t>(count));
    const std::size_t literal = std::min<std::size_t>(received.size(), 255);
    script.push_back(static_cast<std::uint8_t>(literal));
    script.insert(script.end(), received.begin(), received.begin() + static_cast<std::ptrdiff_t>(literal));
    script.push_back(literal < received.size() ? received[literal] : 0xFF);
}

}  // namespace vnt::fuzz
