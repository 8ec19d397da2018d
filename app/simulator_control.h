// The programmer simulator's own controls (sim/sim_control.h), reached
// through the USB library the link binds when that library is the
// simulator: a chip into the socket, the socket emptied, faults injected.
// Absent for the real libusb.
#pragma once

#include <optional>
#include <string>

namespace vnt::app {

class simulator_control {
public:
    // The controls of the library at `library_path`; nothing when it is not
    // the simulator or cannot be loaded. The library stays loaded.
    static std::optional<simulator_control> of_library(const std::string& library_path);

    // One setting ("chip", "faults", "plugged", ...) for every programmer;
    // false when refused.
    bool configure(const std::string& key, const std::string& value) const;
    // The same for the programmer this program uses: the chosen one, else
    // the one the link last connected to while it is on the bus (every one
    // before the link has found any, or while it is away).
    bool configure_used_programmer(const std::string& key, const std::string& value) const;
    // A fresh programmer from the simulator's environment settings.
    void reset() const;

private:
    using configure_function = int (*)(const char*, const char*);
    using reset_function = int (*)();
    using configure_one_function = int (*)(const char*, const char*, const char*);
    using sysfs_root_function = const char* (*)();
    simulator_control(configure_function set, configure_one_function set_one, reset_function start_afresh,
                      sysfs_root_function sysfs_root)
        : configure_(set), configure_one_(set_one), reset_(start_afresh), sysfs_root_(sysfs_root)
    {
    }

    configure_function configure_;
    configure_one_function configure_one_;
    reset_function reset_;
    sysfs_root_function sysfs_root_;
};

}  // namespace vnt::app
