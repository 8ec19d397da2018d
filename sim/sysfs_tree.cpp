/*
 * Rebuilds the USB device folders from scratch, since remove_all drops the devices of an earlier
 * call. The root hub gets devnum 1 and the hub "<bus>-1" gets devnum 2. Each plugged device gets
 * its own numbers and an empty interface folder, and unplugged devices get nothing.
 */
#include "sim/sysfs_tree.h"

#include <fstream>
#include <string>

namespace vnt::sim {

namespace fs = std::filesystem;

namespace {

void write_numbers(const fs::path& device, int devnum)
{
    // ofstream creates no folders, so the folder must exist before the two files are written.
    fs::create_directories(device);
    std::ofstream(device / "busnum") << sim_bus_number << '\n';
    std::ofstream(device / "devnum") << devnum << '\n';
}

}  // namespace

void write_sysfs_tree(const fs::path& root, std::span<const bus_device> devices)
{
    const fs::path folder = root / "bus" / "usb" / "devices";
    fs::remove_all(folder);
    write_numbers(folder / ("usb" + std::to_string(sim_bus_number)), 1);
    write_numbers(folder / (std::to_string(sim_bus_number) + "-1"), 2);
    for (const bus_device& d : devices) {
        if (!d.plugged)
            continue;
        write_numbers(folder / d.port_path, d.devnum);
        fs::create_directories(folder / (d.port_path + ":1.0"));
    }
}

}  // namespace vnt::sim
