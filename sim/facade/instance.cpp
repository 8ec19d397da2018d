/*
 * Builds the process-wide bus from three things: a clock factory, a data folder found from where
 * this shared library sits, and an environment lookup backed by getenv.
 */
#include "sim/facade/instance.h"

#include <cstdlib>

#include <dlfcn.h>

namespace vnt::sim {

namespace {

std::filesystem::path library_data_dir()
{
    Dl_info info{};
    // dladdr on a function inside this library gives the path of the loaded library file. If it
    // fails, the data folder falls back to a path relative to the working directory.
    if (dladdr(reinterpret_cast<void*>(&library_data_dir), &info) == 0 || info.dli_fname == nullptr)
        return "share/vnt561";
    // lexically_normal folds the ".." parts of the macro's relative path without touching the
    // disk.
    return (std::filesystem::path(info.dli_fname).parent_path() / VNT_SIM_DATA_FROM_LIBRARY).lexically_normal();
}

}  // namespace

simulator::environment process_environment()
{
    return [](std::string_view name) -> std::optional<std::string> {
        // A string_view need not end in a null byte, so the name is copied first. The result is
        // copied out so that a later setenv cannot change it.
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr)
            return std::nullopt;
        return std::string(value);
    };
}

programmer_bus& bus()
{
    // A function-local static is built once, at the first call, and C++ makes that first
    // construction thread-safe.
    static programmer_bus the_bus([] { return std::make_unique<steady_sim_clock>(); }, library_data_dir(),
                                  process_environment());
    return the_bus;
}

}  // namespace vnt::sim
