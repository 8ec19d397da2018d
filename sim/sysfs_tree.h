// The part of sysfs a host reads to learn a USB device's port path:
// <root>/bus/usb/devices/<port path>/busnum and devnum, beside the root hub
// (usb<bus>), the hub the programmers sit behind and each programmer's
// interface folder (<port path>:1.0, no numbers), as on a real system.
#pragma once

#include <filesystem>
#include <span>

#include "sim/programmer_bus.h"

namespace vnt::sim {

// Replaces the tree under `root` by one showing the plugged `devices`.
void write_sysfs_tree(const std::filesystem::path& root, std::span<const bus_device> devices);

}  // namespace vnt::sim
