// A stand-in for the libusb-0.1 library that the link binds during fuzzing.
// One programmer sits on one bus. Bulk reads play the script set by
// fuzz_usb_play(); writes and control requests always go through. In
// recording mode every call goes to another library (the simulator)
// instead, and each bulk read is written down as a script entry.
#include <dlfcn.h>
#include <usb.h>

#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/link/reply_script.h"
#include "link/usb_functions.h"

namespace {

constexpr int programmer_vendor = 0x0483;
constexpr int programmer_product = 0x1698;

struct stand_in {
    usb_bus bus{};
    struct usb_device programmer {};
    int handle_token = 0;
    std::vector<std::uint8_t> script;
    vnt::fuzz::reply_player player{{}};
    int last_read_size = 0;
    int last_read_count = 0;
    bool recording = false;
    vnt::usb_functions target;
    std::vector<std::uint8_t> recorded;
};

stand_in state;

}  // namespace

extern "C" {

// Plays `script` to the bulk reads from now on.
__attribute__((visibility("default"))) void fuzz_usb_play(const std::uint8_t* script, std::size_t size)
{
    state.script.assign(script, script + size);
    state.player = vnt::fuzz::reply_player(state.script);
    state.last_read_size = 0;
    state.last_read_count = 0;
}

// Sends every call to the library at `path` and records its bulk reads; 0 when bound.
__attribute__((visibility("default"))) int fuzz_usb_forward_to(const char* path)
{
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return 1;
    }
    const bool all = vnt::resolve_usb_functions(library, state.target);
    state.recording = all;
    return all ? 0 : 1;
}

// The script recorded since the last call; the recording starts anew.
__attribute__((visibility("default"))) std::size_t fuzz_usb_take_recording(std::uint8_t* out, std::size_t max)
{
    const std::size_t n = std::min(max, state.recorded.size());
    std::copy_n(state.recorded.begin(), n, out);
    state.recorded.clear();
    return n;
}

// Size asked for and count returned by the last bulk read.
__attribute__((visibility("default"))) void fuzz_usb_last_read(int* size, int* count)
{
    *size = state.last_read_size;
    *count = state.last_read_count;
}

void usb_init()
{
    if (state.recording) {
        state.target.init();
        return;
    }
    state.programmer.descriptor.idVendor = programmer_vendor;
    state.programmer.descriptor.idProduct = programmer_product;
    state.programmer.bus = &state.bus;
    state.bus.devices = &state.programmer;
}

int usb_find_busses() { return state.recording ? state.target.find_busses() : 1; }

int usb_find_devices() { return state.recording ? state.target.find_devices() : 1; }

usb_bus* usb_get_busses() { return state.recording ? state.target.get_busses() : &state.bus; }

usb_dev_handle* usb_open(struct usb_device* dev)
{
    return state.recording ? state.target.open(dev) : reinterpret_cast<usb_dev_handle*>(&state.handle_token);
}

int usb_close(usb_dev_handle* dev) { return state.recording ? state.target.close(dev) : 0; }

int usb_set_configuration(usb_dev_handle* dev, int configuration)
{
    return state.recording ? state.target.set_configuration(dev, configuration) : 0;
}

int usb_claim_interface(usb_dev_handle* dev, int interface)
{
    return state.recording ? state.target.claim_interface(dev, interface) : 0;
}

int usb_control_msg(usb_dev_handle* dev, int requesttype, int request, int value, int index, char* bytes, int size,
                    int timeout)
{
    return state.recording ? state.target.control_msg(dev, requesttype, request, value, index, bytes, size, timeout)
                           : size;
}

int usb_bulk_write(usb_dev_handle* dev, int ep, const char* bytes, int size, int timeout)
{
    return state.recording ? state.target.bulk_write(dev, ep, bytes, size, timeout) : size;
}

int usb_bulk_read(usb_dev_handle* dev, int ep, char* bytes, int size, int timeout)
{
    const std::span<std::uint8_t> asked(reinterpret_cast<std::uint8_t*>(bytes),
                                        static_cast<std::size_t>(std::max(size, 0)));
    int count = 0;
    if (state.recording) {
        count = state.target.bulk_read(dev, ep, bytes, size, timeout);
        vnt::fuzz::record_read(state.recorded, asked, count);
    } else {
        count = state.player.next_read(asked);
    }
    state.last_read_size = size;
    state.last_read_count = count;
    return count;
}

}  // extern "C"
