// The libusb-0.1 interface of the simulator: one bus with the programmers on
// it while they are plugged in, and transfers handed to the programmer a
// handle was opened on.
#include <usb.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "sim/facade/instance.h"
#include "sim/facade/usb_bus.h"

// The handle owns a share of the programmer, so the programmer outlives its removal from the bus
// for as long as the handle is open. claimed records whether this handle holds the claim, so that
// close and release give up only their own claim.
struct usb_dev_handle {
    std::shared_ptr<vnt::sim::simulator> programmer;
    vnt::sim::simulator::connection connection;
    struct usb_device* device;
    bool claimed = false;
};

namespace {

using vnt::sim::refresh_usb_bus;

// The devices on the bus list with their device numbers.
std::vector<std::pair<const struct usb_device*, int>> listed_devices()
{
    // The device number is paired with the pointer because a usb_device struct is reused for the
    // same bus slot. A re-enumerated programmer therefore shows as the same pointer with a new
    // number.
    std::vector<std::pair<const struct usb_device*, int>> listed;
    for (const struct usb_device* d = refresh_usb_bus()->devices; d != nullptr; d = d->next)
        listed.emplace_back(d, d->devnum);
    return listed;
}

// Process-wide, as in libusb-0.1. Not thread_local: a library with dynamic
// TLS that the host unloads and loads again leaves stale TLS blocks behind.
std::atomic<const char*> last_error{"no error"};

// Only the known error codes set the message. Byte counts, 0 and other codes pass through
// unchanged and leave the last message in place.
int result(int code)
{
    switch (code) {
    case vnt::sim::usb_busy: last_error = "Device or resource busy"; break;
    case vnt::sim::usb_no_device: last_error = "No such device"; break;
    case vnt::sim::usb_timeout: last_error = "Connection timed out"; break;
    case vnt::sim::usb_overflow: last_error = "Value too large for defined data type"; break;
    case vnt::sim::usb_pipe: last_error = "Broken pipe"; break;
    case vnt::sim::usb_invalid: last_error = "Invalid argument"; break;
    default: break;
    }
    return code;
}

// Gives 0 while the connection is still live, and no-device once it is not, for example after the
// programmer has left the bus.
int handle_state(usb_dev_handle* dev)
{
    if (dev == nullptr)
        return result(vnt::sim::usb_invalid);
    return dev->programmer->alive(dev->connection) ? 0 : result(vnt::sim::usb_no_device);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void usb_init(void) { refresh_usb_bus(); }

__attribute__((visibility("default"))) void usb_set_debug(int) {}

__attribute__((visibility("default"))) int usb_find_busses(void)
{
    refresh_usb_bus();
    return 0;
}

// Returns the number of changes: devices that left the bus plus devices that
// came (a programmer enumerated anew counts as both).
__attribute__((visibility("default"))) int usb_find_devices(void)
{
    const auto before = listed_devices();
    vnt::sim::bus().scan();
    const auto after = listed_devices();
    const auto missing_from = [](const auto& list, const auto& other) {
        return std::ranges::count_if(list, [&](const auto& d) { return std::ranges::find(other, d) == other.end(); });
    };
    // Take before {A,3},{B,4} and after {B,5},{C,6}. Then {B,4} is missing from after, giving 1,
    // and {B,5} and {C,6} are missing from before, giving 2, so the function returns 3.
    return static_cast<int>(missing_from(before, after) + missing_from(after, before));
}

__attribute__((visibility("default"))) struct usb_bus* usb_get_busses(void) { return refresh_usb_bus(); }

// Opens any programmer on the bus, claimed elsewhere or not: only claiming
// its interface is exclusive.
__attribute__((visibility("default"))) usb_dev_handle* usb_open(struct usb_device* dev)
{
    // A pointer that did not come from the simulated list has no index. The function then returns
    // null without setting an error message.
    const auto index = vnt::sim::programmer_index(dev);
    auto programmer = index ? vnt::sim::bus().at(*index) : nullptr;
    if (programmer == nullptr)
        return nullptr;
    const auto connection = programmer->open();
    if (!connection) {
        result(vnt::sim::usb_no_device);
        return nullptr;
    }
    // The caller owns the handle from here on, and only usb_close frees it.
    return new usb_dev_handle{std::move(programmer), *connection, dev, false};
}

__attribute__((visibility("default"))) int usb_close(usb_dev_handle* dev)
{
    if (dev == nullptr)
        return result(vnt::sim::usb_invalid);
    // The claim is given up before closing, so a handle closed without a release does not leave
    // the programmer claimed.
    if (dev->claimed)
        dev->programmer->release_claim();
    dev->programmer->close(dev->connection);
    delete dev;
    return 0;
}

__attribute__((visibility("default"))) struct usb_device* usb_device(usb_dev_handle* dev)
{
    return dev == nullptr ? nullptr : dev->device;
}

__attribute__((visibility("default"))) int usb_set_configuration(usb_dev_handle* dev, int configuration)
{
    if (const int state = handle_state(dev); state != 0)
        return state;
    // The descriptors offer only configuration value 1.
    if (configuration != 1)
        return result(vnt::sim::usb_invalid);
    return result(dev->programmer->select_configuration(dev->connection));
}

// One process at a time may claim the programmer (processes that share a
// state folder share it); a second gets EBUSY, as from a real device.
__attribute__((visibility("default"))) int usb_claim_interface(usb_dev_handle* dev, int interface)
{
    if (const int state = handle_state(dev); state != 0)
        return state;
    if (interface != 0)
        return result(vnt::sim::usb_invalid);
    // Claiming twice through the same handle succeeds without asking the programmer again.
    if (dev->claimed)
        return 0;
    const int claimed = dev->programmer->claim(dev->connection);
    // claimed is set only on success, so a claim refused as busy is never released by this handle.
    dev->claimed = claimed == 0;
    return result(claimed);
}

__attribute__((visibility("default"))) int usb_release_interface(usb_dev_handle* dev, int interface)
{
    if (dev == nullptr || interface != 0)
        return result(vnt::sim::usb_invalid);
    // The claim is dropped even when the device has gone. The return value then reports whether
    // the device is still there.
    if (dev->claimed) {
        dev->programmer->release_claim();
        dev->claimed = false;
    }
    return handle_state(dev);
}

__attribute__((visibility("default"))) int usb_set_altinterface(usb_dev_handle* dev, int alternate)
{
    if (const int state = handle_state(dev); state != 0)
        return state;
    // The interface has only alternate setting 0.
    return alternate == 0 ? 0 : result(vnt::sim::usb_invalid);
}

__attribute__((visibility("default"))) int usb_resetep(usb_dev_handle* dev, unsigned int) { return handle_state(dev); }

__attribute__((visibility("default"))) int usb_clear_halt(usb_dev_handle* dev, unsigned int)
{
    return handle_state(dev);
}

__attribute__((visibility("default"))) int usb_reset(usb_dev_handle* dev) { return handle_state(dev); }

__attribute__((visibility("default"))) int usb_control_msg(usb_dev_handle* dev, int requesttype, int request, int value,
                                                           int index, char* bytes, int size, int timeout)
{
    // A zero size with null bytes is allowed. A negative size is refused before the cast, where it
    // would wrap to a huge length.
    if (dev == nullptr || size < 0 || (size > 0 && bytes == nullptr))
        return result(vnt::sim::usb_invalid);
    return result(dev->programmer->control(dev->connection, requesttype, request, value, index,
                                           {reinterpret_cast<std::uint8_t*>(bytes), static_cast<std::size_t>(size)},
                                           timeout));
}

__attribute__((visibility("default"))) int usb_bulk_write(usb_dev_handle* dev, int ep, const char* bytes, int size,
                                                          int timeout)
{
    if (dev == nullptr || size < 0 || (size > 0 && bytes == nullptr))
        return result(vnt::sim::usb_invalid);
    return result(dev->programmer->bulk_write(
        dev->connection, ep, {reinterpret_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(size)}, timeout));
}

__attribute__((visibility("default"))) int usb_bulk_read(usb_dev_handle* dev, int ep, char* bytes, int size,
                                                         int timeout)
{
    if (dev == nullptr || size < 0 || (size > 0 && bytes == nullptr))
        return result(vnt::sim::usb_invalid);
    return result(dev->programmer->bulk_read(
        dev->connection, ep, {reinterpret_cast<std::uint8_t*>(bytes), static_cast<std::size_t>(size)}, timeout));
}

__attribute__((visibility("default"))) int usb_get_string_simple(usb_dev_handle* dev, int index, char* buf,
                                                                 size_t buflen)
{
    if (const int state = handle_state(dev); state != 0)
        return state;
    if (buf == nullptr || buflen == 0 || index < 1 || index > 2)
        return result(vnt::sim::usb_invalid);
    const char* text = index == 1 ? "VNT" : "VNT-561";
    // At most buflen - 1 bytes are copied, then a terminator is written. For example, buflen 4
    // with index 2 gives "VNT" and a return of 3.
    std::strncpy(buf, text, buflen - 1);
    buf[buflen - 1] = '\0';
    return static_cast<int>(std::strlen(buf));
}

// The libusb-0.1 signature returns char*, but the messages are string literals, so the caller must
// not write through the pointer.
__attribute__((visibility("default"))) char* usb_strerror(void) { return const_cast<char*>(last_error.load()); }

}  // extern "C"
