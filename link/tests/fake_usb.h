// Test access to the scripted libusb stand-in: binds it as the link's
// library and reaches its script and record through dlsym.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vnt::test {

struct recorded_transfer {
    char kind;     // 'W' bulk write, 'R' bulk read, 'C' control request
    int endpoint;  // request type for control requests
    int size;
    int timeout;
    std::vector<std::uint8_t> bytes;  // what was written; request, value, index for control requests
};

// A 64-byte reply starting with the given text (and its terminating zero).
std::vector<std::uint8_t> reply_bytes(const std::string& text);

class fake_usb {
public:
    static const char* path();

    // Loads the stand-in, clears it and names it as the link's library.
    fake_usb();
    ~fake_usb();
    fake_usb(const fake_usb&) = delete;
    fake_usb& operator=(const fake_usb&) = delete;

    void reset();
    void add_device(int bus, int vendor, int product);
    void add_programmer(int bus = 0);
    void fail_open(bool fail);
    void set_setup_results(int configuration, int claim);
    int open_handles();
    int opened_index();

    // The next bulk read delivers `bytes` and returns `count` (default: their size).
    void queue_read(const std::vector<std::uint8_t>& bytes, int count);
    void queue_read(const std::vector<std::uint8_t>& bytes);
    void queue_pass();
    void queue_refusal();
    // A read that returns a count without any bytes of interest (timeouts: negative).
    void queue_read_count(int count);
    void queue_write_result(int result);

    void clear_record();
    std::vector<recorded_transfer> transfers();
    // The transfers compactly: "W01:64/100 R81:65/300 ...".
    std::string summary();

    // Releases this test's own reference to the library.
    void unload();

private:
    void* handle_ = nullptr;
};

}  // namespace vnt::test
