// What a front end does with the engine's output, without any window: the
// display pass (the window's 500 ms tick) prints the messages posted since
// the last pass and, once a command is over and all its messages are out,
// runs the end-of-command actions; the progress tick (the window's 10 ms
// tick) animates the progress of operations the programmer does not report
// finely, on a copy of the worker's value. The window and the command-line
// tool both use it.
#pragma once

#include <cstdint>
#include <optional>

#include "core/log_line.h"
#include "engine/engine_state.h"

namespace vnt {

struct finished_command {
    std::uint32_t code = 0;    // usb_send_func_bank
    std::uint32_t result = 0;  // usb_send_func_ret
};

struct display_output {
    log_lines lines;
    // Set once per command whose output is complete; the front end then
    // refreshes the buffer checksum after a successful read (code 17) and
    // counts an automatic run (code 12) unless mass production counts it.
    std::optional<finished_command> finished;
};

// The elapsed-time line: "TIME: " and the seconds, cut to 12 characters,
// then " Sec" or " 秒".
log_line elapsed_time_line(double seconds);

// "Read chip ID: <read>, Librarb chip ID: <database>", both as decToHex text.
std::string id_pair_text(std::uint32_t read_id, std::uint32_t database_id);

// The outcome of an ID read (code 20) against the selected chip's database
// ID: both IDs when the read succeeded, then the verdict.
log_lines read_id_lines(std::uint32_t result, std::uint8_t chip_type, std::uint32_t read_id, std::uint32_t database_id);

class front_pump {
public:
    display_output display_pass();
    // The value to show on the progress bar.
    std::uint32_t progress_tick();
    // A new command starts from 0, whatever the last one left behind;
    // called before the command is handed over, while the worker is idle.
    void restart_progress();
    // True while printed messages still wait for their end-of-command actions.
    bool batch_open() const { return batch_open_; }

private:
    void animate_progress();

    bool batch_open_ = false;  // the window's dispflag
    std::uint32_t commands_finished_ = usb_send_func_taken;
    std::uint32_t ticks_10ms_ = 0;
    std::uint32_t animation_calls_ = 0;
    std::uint32_t worker_progress_ = 0;  // the worker's value the bar last took
    std::uint32_t shown_progress_ = 0;   // what the bar shows
};

}  // namespace vnt
