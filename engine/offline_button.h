// The offline download button without its dialog: the checks before a
// download, the control mode the programmer gets, and the hand-off of the
// download command (the host hands it over: app/offline_download.h).
#pragma once

#include <cstdint>
#include <optional>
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
    std::string status;       // the dialog's status line
    bool fail_sound = false;  // a refusal that plays the failure sound
};

// The button's checks before the download (offline storage, connection,
// room for the chip, no command pending): the refusal, or nothing when the
// download may start.
std::optional<offline_start_result> offline_download_checks();

// The status line once the hand-over is decided: started, or the
// preparation's failure (check_app_work_download's result).
offline_start_result offline_download_started();
offline_start_result offline_preparation_failed(std::uint32_t preparation);

}  // namespace vnt
