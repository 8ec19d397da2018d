/*
 * Loads the library at the given path and keeps four of its exported functions; each control then
 * calls straight through one of them. configure_used_programmer first works out which programmer's
 * port path to target, then calls the per-programmer function or, lacking a path, the global one.
 */
#include "app/simulator_control.h"

#include <dlfcn.h>

#include "link/port_path.h"
#include "link/programmer_ports.h"

namespace vnt::app {

std::optional<simulator_control> simulator_control::of_library(const std::string& library_path)
{
    // The link opens the same file: the loader hands both the one copy.
    void* library = dlopen(library_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return std::nullopt;
    auto* configure = reinterpret_cast<configure_function>(dlsym(library, "vnt561sim_configure"));
    auto* configure_one = reinterpret_cast<configure_one_function>(dlsym(library, "vnt561sim_configure_programmer"));
    auto* reset = reinterpret_cast<reset_function>(dlsym(library, "vnt561sim_reset"));
    auto* sysfs_root = reinterpret_cast<sysfs_root_function>(dlsym(library, "vnt561sim_sysfs_root"));
    // A library lacking any of the four entry points is unloaded again, so an ordinary USB library
    // gives nothing.
    if (configure == nullptr || configure_one == nullptr || reset == nullptr || sysfs_root == nullptr) {
        dlclose(library);
        return std::nullopt;
    }
    return simulator_control(configure, configure_one, reset, sysfs_root);
}

bool simulator_control::configure(const std::string& key, const std::string& value) const
{
    // The simulator's functions report success as 0.
    return configure_(key.c_str(), value.c_str()) == 0;
}

bool simulator_control::configure_used_programmer(const std::string& key, const std::string& value) const
{
    // The chosen programmer wins. Only when none is chosen and the last connection has a nonzero
    // device number is its port path looked up under the simulator's sysfs root.
    std::string used = chosen_programmer();
    if (const usb_address at = last_connected_address(); used.empty() && at.devnum != 0)
        used = usb_port_path(sysfs_root_(), at.busnum, at.devnum).value_or("");
    // With no path found, the setting goes to every programmer.
    if (used.empty())
        return configure(key, value);
    return configure_one_(used.c_str(), key.c_str(), value.c_str()) == 0;
}

void simulator_control::reset() const { reset_(); }

}  // namespace vnt::app
