// The fuzz target's side of the stand-in libusb library: binds it as the
// link's library and reaches its controls.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vnt::fuzz {

struct last_read {
    int size = 0;   // bytes asked for
    int count = 0;  // what the read returned
};

class fake_usb_control {
public:
    // Names the stand-in at `path` as the link's library and connects the link through it.
    explicit fake_usb_control(const char* path);

    void play(std::span<const std::uint8_t> script) const;
    // Sends every call to the library at `path` from now on, recording the reads.
    void forward_to(const char* path) const;
    std::vector<std::uint8_t> take_recording() const;
    last_read last() const;

private:
    void (*play_)(const std::uint8_t*, std::size_t) = nullptr;
    int (*forward_to_)(const char*) = nullptr;
    std::size_t (*take_recording_)(std::uint8_t*, std::size_t) = nullptr;
    void (*last_read_)(int*, int*) = nullptr;
};

}  // namespace vnt::fuzz
