/*
 * Defines the words shared between the worker and front ends, and the helpers around them. The
 * helpers format a verify difference and keep a progress value that wakes the front end when it
 * changes. A reset returns every shared word, the link failure, the verify extent and the job
 * language to their start-up state.
 */
#include "engine/engine_state.h"

#include "core/globals.h"
#include "core/hex_text.h"
#include "engine/engine_events.h"
#include "engine/verify_extent.h"
#include "link/link_failure.h"

namespace vnt {

std::atomic<std::uint32_t> usb_send_func{0};
std::atomic<std::uint32_t> usb_send_func_bank{0};
std::atomic<std::uint32_t> usb_send_func_ret{0};
std::atomic<std::uint32_t> usb_send_func_taken{0};
std::atomic<std::uint32_t> UsbConnectStatus{0};
std::atomic<std::uint32_t> newUsb{0};
std::atomic<std::uint32_t> Usb_devChangeDownLoadFalg{0};
std::atomic<std::uint8_t> FuncEnable{0};
std::atomic<std::uint8_t> downlod_off_time{0};
std::atomic<std::uint8_t> offLineDownLoad_isOn_Falg{0};
progress_value usb_progress_value;
std::atomic<std::uint32_t> TimerMsCount{0};
std::atomic<std::uint32_t> last_read_chip_id{0};
std::atomic<std::uint8_t> last_pin_map{0};
verify_difference last_verify_difference;

std::string verify_difference_line(const verify_difference& d)
{
    // The address goes through decToHex; the image byte follows B: and the chip byte follows S:,
    // both through decTo2Hex.
    return "A:" + decToHex(d.address) + " B:" + decTo2Hex(d.image_byte) + " S:" + decTo2Hex(d.chip_byte);
}

void progress_value::store(std::uint32_t value)
{
    // exchange stores the new value and returns the old one in one step, so only a real change
    // wakes the front end; storing 40 twice wakes it once.
    if (value_.exchange(value) != value)
        wake_front_end(engine_event::progress);
}

void reset_engine_state()
{
    usb_send_func = 0;
    usb_send_func_bank = 0;
    usb_send_func_ret = 0;
    usb_send_func_taken = 0;
    UsbConnectStatus = 0;
    newUsb = 0;
    Usb_devChangeDownLoadFalg = 0;
    FuncEnable = 0;
    downlod_off_time = 0;
    offLineDownLoad_isOn_Falg = 0;
    // This assignment goes through progress_value::store, so resetting from a non-zero value also
    // sends a progress event when a hook is installed.
    usb_progress_value = 0;
    TimerMsCount = 0;
    last_read_chip_id = 0;
    last_pin_map = 0;
    forget_link_failure();
    last_verify_difference = {};
    // The verify extent and the job language live outside this file; they are reset here so a
    // restarted engine starts with no extent and the current language.
    set_verify_extent(std::nullopt);
    sync_job_language();
}

}  // namespace vnt
