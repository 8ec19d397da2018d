// Injected faults: a list of rules in a small text format (sim/README.md),
// e.g. "refuse on=write count=2; late on=erase; open-pin pin=3".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sim/programmer.h"
#include "sim/protocol.h"

namespace vnt::sim {

enum class fault_kind : std::uint8_t {
    // Events: hit the n-th matching command (and `count` after it).
    lost_reply,  // the reply never comes
    reply_size,  // the reply has `size` bytes (63 or 65)
    refuse,      // the reply is "Fail " instead of "Pass "
    pass_tail,   // "Pass " with a non-zero sixth byte
    short_data,  // the data phase of the command (in or out) falls short
    late,        // the reply comes only after `reads` reads have timed out
    busy,        // the status poll answers busy
    unplug,      // the programmer leaves the bus (at a command or a transfer number)
    // Conditions: hold for as long as the plan is set.
    flip,      // a read-back byte is XORed with `mask`, or bytes read flip a bit at `rate`
    chip_id,   // the chip answers `value` to both ID commands
    open_pin,  // socket pin `pin` has no contact
    no_chip,   // the socket is empty (an event with on=, nth= or count=: for those commands only)
    ecc,       // NAND page `page` holds `bits` bit errors
};

struct fault_rule {
    fault_kind kind = fault_kind::lost_reply;
    std::optional<command> on;  // nullopt: any command
    std::uint32_t nth = 1;
    std::uint32_t count = 1;                  // 0: every matching command from the n-th on
    std::optional<std::uint32_t> reply;       // which reply of the command (1-based); nullopt: its result reply
    std::uint32_t size = 0;                   // reply-size: bytes; short-data: bytes moved (0 = one less)
    std::uint32_t reads = 1;                  // late
    std::uint32_t at = 0;                     // unplug: transfer number (0 = at the matching command)
    std::optional<std::uint32_t> replug;      // unplug: bus scans until it comes back
    std::uint32_t address = 0;                // flip
    std::uint8_t mask = 0x01;                 // flip
    double rate = 0;                          // flip: chance per byte read (0: the byte at `address`)
    std::optional<std::uint64_t> seed;        // flip with a rate
    std::uint32_t page = 0;                   // ecc
    std::uint32_t bits = 0;                   // ecc
    std::uint32_t value = 0;                  // chip-id
    std::uint8_t pin = 0;                     // open-pin
    std::optional<std::uint32_t> programmer;  // the programmer it hits (1-based); nullopt: every one
    bool scheduled = false;                   // no-chip: for the matching commands only

    bool is_event() const { return kind <= fault_kind::unplug || scheduled; }
};

struct fault_plan {
    std::vector<fault_rule> rules;

    socket_conditions conditions() const;
    // The rules that hit programmer `number` (1-based).
    fault_plan for_programmer(std::uint32_t number) const;
};

// The plan, or an error naming the rule that does not parse.
std::variant<fault_plan, std::string> parse_faults(std::string_view text);

// Counts matching commands and tells which event rules hit the current one.
class fault_injector {
public:
    explicit fault_injector(fault_plan plan = {});

    const fault_plan& plan() const { return plan_; }
    // A command header arrived: the event rules that hit it.
    std::vector<fault_rule> on_command(command c);
    // A transfer starts: an unplug rule due at it, if any. Transfers count
    // from 1 from the moment the plan was set, as commands do.
    std::optional<fault_rule> on_transfer();

private:
    fault_plan plan_;
    std::vector<std::uint32_t> seen_;
    std::uint64_t transfers_ = 0;
};

}  // namespace vnt::sim
