// Chip detection as jobs for command_controller::run_exchange: the link work
// runs on the helper, and `show` gets the outcome on the front end's thread.
// Detection reads the job block and prepares the programmer, so its jobs go
// with `uses_job` (the session refuses changes until the outcome is shown).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/device_catalog.h"
#include "app/exchange_runner.h"
#include "engine/chip_detect.h"

namespace vnt {
class engine_clock;
}

namespace vnt::app {

// The detection dialog's opening: its status line and whether it offers
// detection (SPI flash only).
exchange_job detection_opening_job(std::function<void(const detect_opening&)> show);

struct chip_detection {
    std::vector<std::string> status;    // status lines in the order shown
    std::optional<std::uint32_t> id;    // the ID read, when a read got that far
    std::vector<device_entry> devices;  // matching records, in database order
};

// Prepares the programmer, reads the chip's ID (retrying while the
// programmer is busy) and finds the records with that ID. The job paces its
// waits with `clock` until it ends, which may be after its window closed.
exchange_job chip_detection_job(engine_clock& clock, std::function<void(const chip_detection&)> show);

}  // namespace vnt::app
