// The one simulator behind the exported C functions.
#pragma once

#include "sim/simulator.h"

namespace vnt::sim {

// Created at first use from the VNT561_SIM_* environment; the data tree
// defaults to <library folder>/../share/vnt561.
simulator& instance();

// getenv as the simulator's environment lookup.
simulator::environment process_environment();

}  // namespace vnt::sim
