// What the main window's benchmarks share: a private copy of the data tree
// and the simulated programmer with a W25Q64JV in the socket.
#pragma once

#include <unistd.h>
#include <filesystem>
#include <string>

#include "app/simulator_control.h"
#include "core/app_dir.h"
#include "link/usb_binding.h"

namespace vnt::bench {

// The data tree at `dir` and the simulator; false when something is missing.
inline bool use_simulator(const std::filesystem::path& dir, const char* timing)
{
    set_usb_library_path(VNT561SIM_PATH);
    const auto simulator = app::simulator_control::of_library(VNT561SIM_PATH);
    return set_app_dir(dir) && simulator && simulator->configure("app-dir", dir.string()) &&
           simulator->configure("chip", "W25Q64JV") && simulator->configure("timing", timing);
}

// A private copy of the data tree, for runs that write it back. Returns the
// folder to remove at the end, empty when something is missing.
inline std::filesystem::path simulated_workplace(const char* timing)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("vnt_window_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(VNT_TEST_DATA_DIR, dir, fs::copy_options::recursive);
    return use_simulator(dir, timing) ? dir : fs::path();
}

}  // namespace vnt::bench
