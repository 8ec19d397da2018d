#include "app/simulator_control.h"

#include <dlfcn.h>

namespace vnt::app {

std::optional<simulator_control> simulator_control::of_library(const std::string& library_path)
{
    // The link opens the same file: the loader hands both the one copy.
    void* library = dlopen(library_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return std::nullopt;
    auto* configure = reinterpret_cast<configure_function>(dlsym(library, "vnt561sim_configure"));
    auto* reset = reinterpret_cast<reset_function>(dlsym(library, "vnt561sim_reset"));
    if (configure == nullptr || reset == nullptr) {
        dlclose(library);
        return std::nullopt;
    }
    return simulator_control(configure, reset);
}

bool simulator_control::configure(const std::string& key, const std::string& value) const
{
    return configure_(key.c_str(), value.c_str()) == 0;
}

void simulator_control::reset() const { reset_(); }

}  // namespace vnt::app
