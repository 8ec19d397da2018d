// Short queries the front ends make of the programmer besides commands. They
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
// the pin query that tells what sits in the socket of a chip of that
// interface type and pin count.
exchange_job mass_pin_query(std::uint8_t chip_type, std::uint8_t pin_count,
                            std::function<void(const mass_query&)> deliver);

// What the production log says of the programmer a front end uses.
struct programmer_identity {
    std::string id;                // its USB port path; empty when not known
    std::string firmware_version;  // "1.23"; empty when it does not answer
};
exchange_job programmer_identity_query(std::function<void(const programmer_identity&)> deliver);

}  // namespace vnt::app
