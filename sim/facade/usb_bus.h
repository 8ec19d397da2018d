// The simulated bus as libusb-0.1 shows it: one usb_bus with a usb_device
// per plugged programmer, in bus order, and the sysfs tree that gives each
// its port path.
#pragma once

#include <usb.h>

#include <cstddef>
#include <optional>

namespace vnt::sim {

// Brings the device list and the sysfs tree up to date with the bus.
usb_bus* refresh_usb_bus();
// The place on the bus of a device from the list; nothing for another pointer.
std::optional<std::size_t> programmer_index(const struct usb_device* dev);
// The folder holding this process's sysfs tree (made at first use).
const char* sysfs_root();

}  // namespace vnt::sim
