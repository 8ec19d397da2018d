/*
 * Finds a USB device's port path by scanning the sysfs device folders for the one whose busnum and
 * devnum files match the given numbers.
 */
#include "link/port_path.h"

#include <fstream>
#include <system_error>

namespace vnt {

namespace {

// Nothing when the file cannot be opened or does not start with an integer; nothing then never
// equals a number in the comparison below.
std::optional<int> number_in(const std::filesystem::path& file)
{
    std::ifstream in(file);
    int value = 0;
    if (!(in >> value))
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> usb_port_path(const std::filesystem::path& sysfs_root, int busnum, int devnum)
{
    std::error_code ec;
    // The error-code forms end the loop quietly when the folder is absent or unreadable instead of
    // throwing.
    for (std::filesystem::directory_iterator it(sysfs_root / "bus" / "usb" / "devices", ec), end; !ec && it != end;
         it.increment(ec)) {
        // Interfaces ("1-2.3:1.0") have no numbers of their own; root hubs ("usb1") have no port.
        if (number_in(it->path() / "busnum") == busnum && number_in(it->path() / "devnum") == devnum &&
            !it->path().filename().string().starts_with("usb"))
            return it->path().filename().string();
    }
    return std::nullopt;
}

}  // namespace vnt
