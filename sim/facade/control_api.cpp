/*
 * Exported C control functions for a test host, all working on the one process-wide simulated bus.
 * The functions that change settings return 0 on success and 1 on failure, and they also return 1
 * when any pointer argument is null. The two queries total a figure over every bus slot that
 * currently holds a programmer.
 */
#include "sim/sim_control.h"

#include <string_view>

#include "sim/facade/instance.h"
#include "sim/facade/usb_bus.h"

extern "C" {

__attribute__((visibility("default"))) int vnt561sim_reset(void)
{
    // The lookup it passes calls getenv each time it is used, so reset sees the variables as they
    // stand now rather than as they stood at load.
    return vnt::sim::bus().reset(vnt::sim::process_environment()) ? 0 : 1;
}

__attribute__((visibility("default"))) int vnt561sim_configure(const char* key, const char* value)
{
    if (key == nullptr || value == nullptr)
        return 1;
    return vnt::sim::bus().configure(key, value) ? 0 : 1;
}

__attribute__((visibility("default"))) int vnt561sim_configure_programmer(const char* port_path, const char* key,
                                                                          const char* value)
{
    if (port_path == nullptr || key == nullptr || value == nullptr)
        return 1;
    // The port path must match exactly, byte for byte. The per-programmer configure takes a
    // 1-based number, hence index + 1. A path that matches no device gives 1.
    for (const auto& device : vnt::sim::bus().devices())
        if (device.port_path == std::string_view(port_path))
            return vnt::sim::bus().configure(device.index + 1, key, value) ? 0 : 1;
    return 1;
}

__attribute__((visibility("default"))) const char* vnt561sim_sysfs_root(void) { return vnt::sim::sysfs_root(); }

__attribute__((visibility("default"))) int vnt561sim_open_handles(void)
{
    int handles = 0;
    // A slot for which at() yields nothing adds nothing to the total.
    for (std::size_t i = 0; i < vnt::sim::bus().size(); ++i)
        if (const auto programmer = vnt::sim::bus().at(i))
            handles += programmer->open_handles();
    return handles;
}

__attribute__((visibility("default"))) double vnt561sim_model_seconds(void)
{
    double seconds = 0;
    for (std::size_t i = 0; i < vnt::sim::bus().size(); ++i)
        if (const auto programmer = vnt::sim::bus().at(i))
            seconds += programmer->modelled_seconds();
    return seconds;
}

}  // extern "C"
