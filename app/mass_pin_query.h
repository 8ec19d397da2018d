// The queries of the mass-production tick: the programmer's status and, when
// it is idle, the pin query that tells whether a chip sits in the socket.
// They run on the controller's helper (run_exchange), never on the window
// thread.
#pragma once

#include <cstdint>
#include <functional>

#include "app/exchange_runner.h"
#include "app/models/mass_production.h"

namespace vnt::app {

// `deliver` gets the outcome on the front end's thread.
exchange_job mass_pin_query(std::uint8_t chip_type, std::function<void(const mass_query&)> deliver);

}  // namespace vnt::app
