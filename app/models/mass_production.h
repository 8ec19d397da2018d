// Automatic runs and mass production on the Auto page, without the window.
// The window's 800 ms timer asks wants_query() each tick; when it says yes the
// controller runs the status and pin queries off the window thread and hands
// their outcome to after_query(), whose actions the window then applies in
// order: clear the log, print the lines, let the message display show the
// run's messages again from the second one, start a run (stopwatch and
// code 12 handed over directly, without the job preparation). When it says
// no, without_query() tells what the prompt shows meanwhile (a programmer
// that is not connected). Beside the blinking insert and remove prompts the
// prompt names what keeps a chip from starting: pins without contact, a
// busy or unplugged programmer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/log_line.h"
#include "engine/texts.h"

namespace vnt {

// The prompts of mass production, in the window and on the command line.
inline constexpr bi_text insert_chip_prompt{"Please Insert The chip!", "请插入芯片!"};
inline constexpr bi_text remove_chip_prompt{"Please Remove The chip!", "请取出芯片!"};

inline constexpr std::uint32_t mass_tick_ms = 800;

// `read_pins_ok_ng`: whether the pin code (nothing when the query failed)
// means that a chip sits in the socket, by interface type.
bool chip_present(std::uint8_t chip_type, std::optional<std::uint8_t> pin_code);

// What the pin query found in the socket.
enum class socket_state : std::uint8_t {
    unread,     // the query failed: nothing is known
    empty,      // at most the socket's ground pin answers (and always for an MCU)
    open_pins,  // a chip some of whose pins make no contact
    chip,       // chip_present()
};
struct socket_reading {
    socket_state state = socket_state::unread;
    std::string open_pins;  // for open_pins: the package pins without contact, "1, 3"

    friend bool operator==(const socket_reading&, const socket_reading&) = default;
};
socket_reading read_socket(std::uint8_t chip_type, std::uint8_t pin_count, std::optional<std::uint8_t> pin_code);

// Why the programmer does not count as connected.
enum class programmer_absence : std::uint8_t {
    unplugged,  // not on the bus, or it does not answer
    busy,       // it answers, but not "Pass " to the status query
    claimed,    // another program holds it
};

// `disp_count_ok_fail`: 1 to 4 digits padded to 5 with zeros, 6 digits cut to
// their last 5, 5 or 7 and more digits as they are.
std::string counter_text(std::uint32_t value);

// What the tick sees of the programmer and the worker without an exchange.
struct mass_inputs {
    bool connected = false;                                      // `UsbConnectStatus` is 1
    std::uint32_t pending = 0;                                   // `usb_send_func`
    bool messages_unshown = false;                               // written count differs from shown count
    std::uint32_t last_result = 0;                               // `usb_send_func_ret`
    bool chinese = false;                                        // message language
    programmer_absence absence = programmer_absence::unplugged;  // why, while not connected
};

// The outcome of the tick's queries.
struct mass_query {
    bool programmer_idle = false;  // the status query answered 0
    socket_reading socket{};       // read_socket() of the pin query, when idle
};

struct mass_actions {
    bool clear_log = false;
    log_lines lines{};
    bool show_run_messages_again = false;  // shown count back to 1
    bool start_run = false;
    bool counters_changed = false;

    friend bool operator==(const mass_actions&, const mass_actions&) = default;
};

// The line that ends mass production once "Stop after" good chips are counted.
log_line stopped_after_line(std::uint32_t good_chips, bool chinese);

class mass_production {
public:
    struct flags {
        std::uint8_t mass_program = 0;   // `mass_program_Flag`: switched on
        std::uint8_t run_started = 0;    // `mass_program_num_Flag`
        std::uint8_t insert_prompt = 0;  // `mass_pro1_Flag`
        std::uint8_t remove_prompt = 0;  // `mass_pro2_Flag`
        std::uint8_t counted = 0;        // `mass_pro_ok_Flag`

        friend bool operator==(const flags&, const flags&) = default;
    };

    // `mass_product`: on when off, off when on. The 800 ms timer runs while on().
    mass_actions toggle(bool chinese);
    bool on() const { return flags_.mass_program != 0; }

    // Mass production switches itself off once this many good chips are
    // counted since it was switched on; 0: no limit.
    void set_stop_after(std::uint32_t good_chips) { stop_after_ = good_chips; }

    bool wants_query(const mass_inputs& in) const;
    mass_actions after_query(const mass_query& query, const mass_inputs& in);
    // A tick that makes no query: the prompt for a programmer that is not
    // connected, where the tick would otherwise have queried it.
    mass_actions without_query(const mass_inputs& in);

    // The end of an automatic run the window started itself: counted only
    // while mass production is off (the tick counts its own runs).
    bool count_single_run(std::uint32_t result);

    // Double clicks on the counters.
    void reset_ok() { ok_number_ = 0; }
    void reset_fail() { fail_number_ = 0; }

    std::uint32_t ok_number() const { return ok_number_; }
    std::uint32_t fail_number() const { return fail_number_; }
    const flags& state() const { return flags_; }

private:
    bool follows(const mass_inputs& in) const;
    mass_actions wait_for_chip(const mass_query& query, const mass_inputs& in);
    mass_actions follow_run(const mass_query& query, const mass_inputs& in);
    // The blinking prompt while no chip can start: `line` on every other tick.
    mass_actions waiting_prompt(const log_line& line, bool chinese);
    // Counts the run of mass production; switches off at the "Stop after" limit.
    void count_run(std::uint32_t result, mass_actions& out, bool chinese);
    void count(std::uint32_t result);

    flags flags_;
    std::uint32_t ok_number_ = 0;
    std::uint32_t fail_number_ = 0;
    std::uint32_t stop_after_ = 0;
    std::uint32_t good_since_on_ = 0;
};

}  // namespace vnt
