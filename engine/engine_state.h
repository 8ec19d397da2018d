// Values shared between the worker thread and the front ends: the command
// hand-off, the connection state, the progress value and the millisecond
// counter that paces the connection monitor. Each is one word, read and
// written whole; a front end stores a command code only after its own
// writes to the job block and the image buffer, so the worker that takes the
// code sees them.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/command_codes.h"

namespace vnt {

// Command hand-off: a front end sets a code while it is 0; the worker stores
// the result and the code it took, then clears the code.
extern std::atomic<std::uint32_t> usb_send_func;
extern std::atomic<std::uint32_t> usb_send_func_bank;
extern std::atomic<std::uint32_t> usb_send_func_ret;

// How many commands the worker has taken. A front end finishes a batch of
// messages as a command only when this moved: the lines of a preparation
// that started nothing, or of a firmware update on connect, belong to no command.
extern std::atomic<std::uint32_t> usb_send_func_taken;

// Connection state, owned by the connection monitor.
extern std::atomic<std::uint32_t> UsbConnectStatus;
extern std::atomic<std::uint32_t> newUsb;
extern std::atomic<std::uint32_t> Usb_devChangeDownLoadFalg;

// 1 while the worker runs an operation; the monitor stays quiet meanwhile.
extern std::atomic<std::uint8_t> FuncEnable;
// 1 suppresses the elapsed-time line after the current command.
extern std::atomic<std::uint8_t> downlod_off_time;
// 1 when the connected programmer has offline storage.
extern std::atomic<std::uint8_t> offLineDownLoad_isOn_Falg;

// Progress of the running operation, 0-100: one word, read and written
// whole like the others; a change wakes the front end (engine_events.h).
class progress_value {
public:
    progress_value& operator=(std::uint32_t value)
    {
        store(value);
        return *this;
    }
    operator std::uint32_t() const { return load(); }
    std::uint32_t load() const { return value_.load(); }
    void store(std::uint32_t value);

private:
    std::atomic<std::uint32_t> value_{0};
};

extern progress_value usb_progress_value;
// Millisecond counter advanced by the front end's clock.
extern std::atomic<std::uint32_t> TimerMsCount;

// What the last ID read (code 20) and pin test (code 21) found, for the
// front end's end-of-command display: the 24-bit chip ID and the pin map.
extern std::atomic<std::uint32_t> last_read_chip_id;
extern std::atomic<std::uint8_t> last_pin_map;

// The first difference the last command's verify found, kept for a front end because
// the automatic sequence posts no detail line. Written by the worker before
// it clears the command code, read by a front end after it saw that.
struct verify_difference {
    bool found = false;
    std::uint32_t address = 0;  // image offset
    std::uint8_t image_byte = 0;
    std::uint8_t chip_byte = 0;
};
extern verify_difference last_verify_difference;

// "A:<address> B:<image byte> S:<chip byte>", the verify failure's detail line.
std::string verify_difference_line(const verify_difference& d);

// Back to the start-up values (tests and a front end that restarts the engine).
void reset_engine_state();

// Resets the state when constructed: a front end that starts the engine
// afresh declares it before the objects that note the state (the display
// pass notes how many commands the worker has taken).
struct fresh_engine_state {
    fresh_engine_state() { reset_engine_state(); }
};

}  // namespace vnt
