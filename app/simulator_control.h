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

    // One setting ("chip", "faults", "plugged", ...); false when refused.
    bool configure(const std::string& key, const std::string& value) const;
    // A fresh programmer from the simulator's environment settings.
    void reset() const;

private:
    using configure_function = int (*)(const char*, const char*);
    using reset_function = int (*)();
    simulator_control(configure_function set, reset_function start_afresh) : configure_(set), reset_(start_afresh) {}

    configure_function configure_;
    reset_function reset_;
};

}  // namespace vnt::app
