// A USB device's port path (bus and port chain, "1-2.3"): the name of the
// folder under <sysfs>/bus/usb/devices whose busnum and devnum files hold
// the device's bus and device numbers. Unlike the device number, which the
// bus hands out anew at each enumeration, the port path stays the same for
// as long as the device sits in the same port.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vnt {

inline constexpr const char* system_sysfs_root = "/sys";

// Nothing when no device folder holds those numbers (or sysfs is absent).
std::optional<std::string> usb_port_path(const std::filesystem::path& sysfs_root, int busnum, int devnum);

}  // namespace vnt
