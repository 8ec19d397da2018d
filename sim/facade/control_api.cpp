#include "sim/sim_control.h"

#include "sim/facade/instance.h"

extern "C" {

__attribute__((visibility("default"))) int vnt561sim_reset(void)
{
    return vnt::sim::instance().reset(vnt::sim::process_environment()) ? 0 : 1;
}

__attribute__((visibility("default"))) int vnt561sim_configure(const char* key, const char* value)
{
    if (key == nullptr || value == nullptr)
        return 1;
    return vnt::sim::instance().configure(key, value) ? 0 : 1;
}

__attribute__((visibility("default"))) int vnt561sim_open_handles(void)
{
    return vnt::sim::instance().open_handles();
}

__attribute__((visibility("default"))) double vnt561sim_model_seconds(void)
{
    return vnt::sim::instance().modelled_seconds();
}

}  // extern "C"
