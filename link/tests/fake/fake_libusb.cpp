// A scripted stand-in for the libusb-0.1 library: a configurable bus with
// devices, handle counting, queued answers for bulk reads and write counts,
// and a record of every transfer with its endpoint, size and timeout.
#include <usb.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

namespace {

constexpr int bus_count = 2;
constexpr int timeout_result = -110;

struct transfer {
    int kind;  // 'W' bulk write, 'R' bulk read, 'C' control
    int endpoint;
    int size;
    int timeout;
    std::vector<unsigned char> bytes;
};

struct fake_state {
    usb_bus buses[bus_count]{};
    std::deque<struct usb_device> devices;  // stable addresses
    std::vector<struct usb_device*> opened_devices;
    int open_handles = 0;
    bool fail_open = false;
    int configuration_result = 0;
    int claim_result = 0;
    std::deque<std::vector<unsigned char>> reads;
    std::deque<int> read_counts;
    std::deque<int> write_results;
    std::vector<transfer> transfers;
};

fake_state state;
int handle_token;

void link_buses()
{
    for (int i = 0; i < bus_count; ++i) {
        state.buses[i].next = i + 1 < bus_count ? &state.buses[i + 1] : nullptr;
        state.buses[i].prev = i > 0 ? &state.buses[i - 1] : nullptr;
        std::snprintf(state.buses[i].dirname, sizeof state.buses[i].dirname, "%03d", i + 1);
    }
}

usb_dev_handle* token() { return reinterpret_cast<usb_dev_handle*>(&handle_token); }

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void fake_usb_reset()
{
    state = fake_state{};
    link_buses();
}

// Appends a device to bus 0 or 1; devices keep the order they were added in.
__attribute__((visibility("default"))) void fake_usb_add_device(int bus, int vendor, int product)
{
    struct usb_device& dev = state.devices.emplace_back();
    dev.descriptor.idVendor = static_cast<u_int16_t>(vendor);
    dev.descriptor.idProduct = static_cast<u_int16_t>(product);
    dev.bus = &state.buses[bus];
    struct usb_device** tail = &state.buses[bus].devices;
    while (*tail != nullptr) {
        dev.prev = *tail;
        tail = &(*tail)->next;
    }
    *tail = &dev;
}

__attribute__((visibility("default"))) void fake_usb_fail_open(int fail) { state.fail_open = fail != 0; }

__attribute__((visibility("default"))) void fake_usb_set_setup_results(int configuration, int claim)
{
    state.configuration_result = configuration;
    state.claim_result = claim;
}

__attribute__((visibility("default"))) int fake_usb_open_handles() { return state.open_handles; }

// Index, in the order added, of the device last opened; -1 when none.
__attribute__((visibility("default"))) int fake_usb_opened_index()
{
    if (state.opened_devices.empty()) {
        return -1;
    }
    for (std::size_t i = 0; i < state.devices.size(); ++i) {
        if (&state.devices[i] == state.opened_devices.back()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The next bulk read delivers these bytes (at most what it asks for) and
// returns `count`; with nothing queued a read times out.
__attribute__((visibility("default"))) void fake_usb_queue_read(const unsigned char* bytes, int length, int count)
{
    state.reads.emplace_back(bytes, bytes + length);
    state.read_counts.push_back(count);
}

// The next bulk write returns `result`; with nothing queued a write reports its full size.
__attribute__((visibility("default"))) void fake_usb_queue_write_result(int result)
{
    state.write_results.push_back(result);
}

__attribute__((visibility("default"))) void fake_usb_clear_record() { state.transfers.clear(); }

__attribute__((visibility("default"))) int fake_usb_transfer_count()
{
    return static_cast<int>(state.transfers.size());
}

// Transfer i: kind, endpoint, size, timeout; copies up to `max` written bytes
// and returns their count.
__attribute__((visibility("default"))) int fake_usb_transfer(int i, int* kind, int* endpoint, int* size, int* timeout,
                                                             unsigned char* bytes, int max)
{
    const transfer& t = state.transfers.at(static_cast<std::size_t>(i));
    *kind = t.kind;
    *endpoint = t.endpoint;
    *size = t.size;
    *timeout = t.timeout;
    const int n = std::min(max, static_cast<int>(t.bytes.size()));
    std::copy_n(t.bytes.begin(), n, bytes);
    return n;
}

void usb_init() { link_buses(); }

int usb_find_busses() { return 0; }

int usb_find_devices() { return 0; }

usb_bus* usb_get_busses() { return state.buses; }

usb_dev_handle* usb_open(struct usb_device* dev)
{
    if (state.fail_open) {
        return nullptr;
    }
    state.opened_devices.push_back(dev);
    ++state.open_handles;
    return token();
}

int usb_close(usb_dev_handle*)
{
    --state.open_handles;
    return 0;
}

int usb_set_configuration(usb_dev_handle*, int) { return state.configuration_result; }

int usb_claim_interface(usb_dev_handle*, int) { return state.claim_result; }

int usb_control_msg(usb_dev_handle*, int requesttype, int request, int value, int index, char*, int size, int timeout)
{
    state.transfers.push_back(
        {'C',
         requesttype,
         size,
         timeout,
         {static_cast<unsigned char>(request), static_cast<unsigned char>(value), static_cast<unsigned char>(index)}});
    return size;
}

int usb_bulk_write(usb_dev_handle*, int ep, const char* bytes, int size, int timeout)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes);
    state.transfers.push_back({'W', ep, size, timeout, std::vector<unsigned char>(data, data + size)});
    if (state.write_results.empty()) {
        return size;
    }
    const int result = state.write_results.front();
    state.write_results.pop_front();
    return result;
}

int usb_bulk_read(usb_dev_handle*, int ep, char* bytes, int size, int timeout)
{
    state.transfers.push_back({'R', ep, size, timeout, {}});
    if (state.reads.empty()) {
        return timeout_result;
    }
    const std::vector<unsigned char> data = std::move(state.reads.front());
    const int count = state.read_counts.front();
    state.reads.pop_front();
    state.read_counts.pop_front();
    std::copy_n(data.begin(), std::min(data.size(), static_cast<std::size_t>(std::max(size, 0))), bytes);
    return count;
}

}  // extern "C"
