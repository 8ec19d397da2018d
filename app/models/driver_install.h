// The USB driver window on Linux, where the programmer needs no driver but
// the operator needs access to its device node. The first button installs our
// udev rule through one pkexec call of the installer we ship; the second
// reports whether this user can open the connected programmer. The guide
// button steps through the pictures of these steps.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/log_line.h"

namespace vnt {

// The installer resolved to its real file, and why it must not be run as
// root when it, or a folder above it, can be changed by someone other than
// root (empty when it may run). Run the resolved file, so that what was
// checked is what runs. The problem is in the window's language.
struct installer_check {
    std::filesystem::path resolved;
    std::string problem;
};
installer_check check_installer(const std::filesystem::path& installer, bool chinese);

// The one privileged call, as an argument list (never a shell string).
std::vector<std::string> driver_install_arguments(const std::filesystem::path& resolved_installer);

// The result line: green when the rule was installed, red otherwise.
log_line driver_install_result(bool installed, bool chinese);

struct usb_device_node {
    std::filesystem::path node;  // /dev/bus/usb/BBB/DDD
    bool can_open = false;
};

// The programmer's device nodes, found through the USB devices of sysfs.
std::vector<usb_device_node> find_programmer_nodes(const std::filesystem::path& sysfs_devices = "/sys/bus/usb/devices",
                                                   const std::filesystem::path& dev_usb = "/dev/bus/usb");

// What the access check tells the operator.
log_lines device_access_report(const std::vector<usb_device_node>& nodes, bool chinese);

// The guide pictures, 0 to 6, starting at 0 on each opening.
class driver_guide {
public:
    static constexpr int picture_count = 7;
    int picture() const { return picture_; }
    void next() { picture_ = (picture_ + 1) % picture_count; }

private:
    int picture_ = 0;
};

// What guide picture `picture` shows the operator to do.
std::string_view guide_step(int picture, bool chinese);

}  // namespace vnt
