/*
 * Maps the control-mode choice onto three job-block bytes. Runs the offline button's refusals in a
 * fixed order, each producing the dialog's status line and whether the failure sound plays.
 */
#include "engine/offline_button.h"

#include "core/globals.h"
#include "engine/engine_state.h"
#include "engine/texts.h"
#include "link/cusb.h"
#include "link/link_lock.h"

namespace vnt {

void apply_control_mode(wusb_def& job, std::uint8_t offline_start)
{
    // Test equipment sets ate 1 and trigger 0. The button sets ate 0 and trigger 2. Pin sensing
    // sets ate 0 and trigger 1.
    switch (offline_start) {
    case control_test_equipment:
        job.set_offline_start(control_test_equipment);
        job.set_offline_ate(1);
        job.set_offline_trigger(0);
        break;
    case control_button:
        job.set_offline_start(control_button);
        job.set_offline_ate(0);
        job.set_offline_trigger(2);
        break;
    default:
        job.set_offline_start(control_pin_sensing);
        job.set_offline_ate(0);
        job.set_offline_trigger(1);
        break;
    }
}

namespace {

std::string status(const bi_text& text) { return std::string(pick(text)); }

}  // namespace

std::optional<offline_start_result> offline_download_checks()
{
    // Order decides which refusal shows: storage off wins over no connection, which wins over size
    // and busy. Only the busy refusal plays the failure sound.
    if (offLineDownLoad_isOn_Falg == 0)
        return offline_start_result{false, status(txt::button_cannot_download), false};
    if (UsbConnectStatus != 1)
        return offline_start_result{false, status(txt::button_not_connected), false};
    {
        link_guard guard = lock_link();
        // Adds the two little-endian words at bytes 16 and 20 of the version reply in 64 bits. If
        // the version read fails, the size check is skipped rather than refused.
        if (cusb.ReadVersions() == 0) {
            const std::uint64_t storage = std::uint64_t{load_le32(&inBuff64[16])} + load_le32(&inBuff64[20]);
            if (wusb.chip_size() > storage)
                return offline_start_result{false, status(txt::button_out_of_range), false};
        }
    }
    if (usb_send_func != cmd_none)
        return offline_start_result{false, status(txt::button_busy), true};
    return std::nullopt;
}

offline_start_result offline_download_started() { return {true, status(txt::button_start), false}; }

offline_start_result offline_preparation_failed(std::uint32_t preparation)
{
    return {false, status(preparation == 2 ? txt::download_app_fail : txt::download_config_fail), false};
}

}  // namespace vnt
