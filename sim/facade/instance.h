// The one simulated bus behind the exported C functions.
#pragma once

#include "sim/programmer_bus.h"

namespace vnt::sim {

// Created at first use from the VNT561_SIM_* environment; the data tree
// defaults to share/vnt561 under the prefix the library is installed in.
programmer_bus& bus();

// getenv as the simulator's environment lookup.
simulator::environment process_environment();

}  // namespace vnt::sim
