// The offline download button without its dialog: the checks before a
// download, the control mode the programmer gets, and the hand-off of the
// download command.
#pragma once

#include <cstdint>
#include <string>

#include "core/wusb.h"

namespace vnt {

// Control-mode choices: byte 162 value and the bytes 260 and 324 it implies.
enum offline_control : std::uint8_t {
    control_pin_sensing = 0,
    control_test_equipment = 1,
    control_button = 2,
};

// Sets `offline_start`, `offline_ate` and `offline_trigger` for a choice
// (any other value counts as pin sensing).
void apply_control_mode(wusb_def& job, std::uint8_t offline_start);

struct offline_start_result {
    bool started = false;
    std::string status;      // the dialog's status line
    bool fail_sound = false;  // a refusal that plays the failure sound
};

// Runs the button's checks and, when they pass, prepares the programmer and
// hands over code 10.
offline_start_result start_offline_download();

}  // namespace vnt
