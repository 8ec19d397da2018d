// The simulated USB bus: VNT561_SIM_PROGRAMMERS programmers (1 by default),
// each a simulator of its own with its chip, its state and its place on the
// bus. Programmer n (1-based) sits in port 1-1.n behind a hub in port 1-1 of
// bus 1; each time it is enumerated anew (plugged in, restarted) it gets the
// next free device number, as a real bus hands them out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/simulator.h"

namespace vnt::sim {

inline constexpr int sim_bus_number = 1;
inline constexpr std::size_t most_programmers = 16;

// One programmer as the bus shows it.
struct bus_device {
    std::size_t index = 0;  // 0-based place on the bus
    std::string port_path;  // "1-1.<index + 1>"
    int devnum = 0;
    bool plugged = false;

    bool operator==(const bus_device&) const = default;
};

class programmer_bus {
public:
    using clock_factory = std::function<std::unique_ptr<sim_clock>()>;

    programmer_bus(clock_factory clocks, std::filesystem::path default_app_dir, const simulator::environment& env);

    // Every programmer afresh from the environment, VNT561_SIM_PROGRAMMERS
    // included; false when a value was bad (it is then ignored).
    bool reset(const simulator::environment& env);
    // A key for every programmer ("programmers" changes their number: all
    // start afresh with the settings made since the last reset). With more
    // than one programmer, programmer n keeps its state in the folder's
    // subfolder <n> and writes its trace to "<file>.<n>".
    bool configure(std::string_view key, std::string_view value);
    // A key for one programmer (1-based number); false for a number off the bus.
    bool configure(std::size_t number, std::string_view key, std::string_view value);

    std::size_t size() const;
    // The programmer in place `index` (0-based); it outlives a change of
    // their number for whoever holds it.
    std::shared_ptr<simulator> at(std::size_t index) const;
    // A bus scan (usb_find_devices): counts toward pending replugs.
    void scan();
    // The programmers in bus order, with their current device numbers.
    std::vector<bus_device> devices();

private:
    bool rebuild(std::size_t count, const simulator::environment& env);

    mutable std::mutex mutex_;
    clock_factory clocks_;
    std::filesystem::path default_app_dir_;
    simulator::environment env_;
    std::vector<std::shared_ptr<simulator>> programmers_;
    std::vector<std::pair<std::string, std::string>> settings_;  // made for every programmer since the reset
    std::vector<simulator::connection> enumerations_;            // as last seen, per programmer
    std::vector<int> devnums_;
    int next_devnum_ = 0;
};

// The setting of `key` for programmer `number` of `count`: per-programmer
// state folders and trace files when there are several.
std::string programmer_setting(std::string_view key, std::string_view value, std::size_t number, std::size_t count);

}  // namespace vnt::sim
