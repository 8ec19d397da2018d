// Short queries the window makes of the programmer besides commands. They
// run on the controller's helper (run_exchange), never on the window thread;
// `deliver` gets the outcome on the front end's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/exchange_runner.h"
#include "app/models/mass_production.h"

namespace vnt::app {

// The mass-production tick: the programmer's status and, when it is idle,
// the pin query that tells whether a chip sits in the socket.
exchange_job mass_pin_query(std::uint8_t chip_type, std::function<void(const mass_query&)> deliver);

// The programmer's firmware version ("1.23"), empty when it does not answer.
exchange_job firmware_version_query(std::function<void(const std::string&)> deliver);

}  // namespace vnt::app
