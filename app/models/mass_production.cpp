/*
 * Implements the Auto page's mass-production state machine and the socket and counter helpers it
 * uses. Each timer tick goes through wants_query, then after_query or without_query. after_query
 * either blinks a waiting prompt, starts a run once a chip is seated (wait_for_chip), or follows a
 * started run until the chip is removed (follow_run). flags_ carries the state between ticks. The
 * OK and fail counters and the good-chip count toward the Stop after limit change only through
 * count and count_run.
 */
#include "app/models/mass_production.h"

#include "app/models/pin_view.h"
#include "core/socket_pins.h"
#include "core/wusb.h"

namespace vnt {
namespace {

constexpr bi_text switch_on{"Mass program Switch = ON!", "批量烧录开关 = 已开启!"};
constexpr bi_text switch_off{"Mass program Switch = OFF!", "批量烧录开关 = 已关闭!"};
constexpr std::string_view busy = "usb now busy..";
constexpr bi_text pins_open{"Pins without contact: ", "未接触的引脚: "};
constexpr bi_text programmer_busy{"Programmer busy, waiting...", "编程器忙, 等待中..."};
constexpr bi_text programmer_claimed{"Programmer busy: another program holds it!", "编程器忙: 已被其他程序占用!"};
constexpr bi_text programmer_unplugged{"Programmer unplugged: please connect it!", "编程器未连接: 请插入编程器!"};
constexpr bi_text stopped_before{"Stop after ", "已达到停止数量 "};
constexpr bi_text stopped_after{" good chips: mass production stopped!", " 个良品: 批量烧录已停止!"};

std::string in_language(const bi_text& text, bool chinese) { return std::string(chinese ? text.zh : text.en); }

log_line red(const bi_text& text, bool chinese) { return {log_colour::ng, in_language(text, chinese)}; }

log_line green(const bi_text& text, bool chinese) { return {log_colour::ok, in_language(text, chinese)}; }

// Turns 0 into 1 and any nonzero value into 0.
std::uint8_t flipped(std::uint8_t flag) { return flag == 0 ? 1 : 0; }

log_line absence_line(programmer_absence absence, bool chinese)
{
    switch (absence) {
    case programmer_absence::busy: return red(programmer_busy, chinese);
    case programmer_absence::claimed: return red(programmer_claimed, chinese);
    case programmer_absence::unplugged: break;
    }
    return red(programmer_unplugged, chinese);
}

}  // namespace

bool chip_present(std::uint8_t chip_type, std::optional<std::uint8_t> pin_code)
{
    // An MCU never counts as inserted: mass production does not run for it.
    return pin_code && chip_type != chip_mcu && pins_make_contact(chip_type, *pin_code);
}

socket_reading read_socket(std::uint8_t chip_type, std::uint8_t pin_count, std::optional<std::uint8_t> pin_code)
{
    if (!pin_code)
        return {};
    if (chip_present(chip_type, pin_code))
        return {socket_state::chip, {}};
    // Empty when only pins in empty_socket_map answer, since masking them off leaves 0. An MCU
    // always reads as empty, because chip_present never counts it.
    if (chip_type == chip_mcu || (*pin_code & ~empty_socket_map(chip_type)) == 0)
        return {socket_state::empty, {}};
    // Some pins answer, but not enough for contact, so the text lists the package pins that do
    // not.
    return {socket_state::open_pins, pins_without_contact(chip_type, pin_count, *pin_code)};
}

std::string counter_text(std::uint32_t value)
{
    std::string digits = std::to_string(value);
    // Examples: 42 becomes "00042", and 123456 loses its first digit to become "23456", while
    // 12345 and 1234567 pass unchanged.
    if (digits.size() < 5) {
        digits.insert(0, 5 - digits.size(), '0');
    } else if (digits.size() == 6) {
        digits.erase(0, 1);
    }
    return digits;
}

log_line stopped_after_line(std::uint32_t good_chips, bool chinese)
{
    return {log_colour::ng,
            in_language(stopped_before, chinese) + std::to_string(good_chips) + in_language(stopped_after, chinese)};
}

mass_actions mass_production::toggle(bool chinese)
{
    mass_actions out;
    out.clear_log = true;
    // Captured before flags_ is cleared. Each toggle resets all flags and the good-chip count, so
    // a new session starts waiting for a chip and counts toward the Stop after limit afresh.
    const bool was_on = on();
    flags_ = {};
    good_since_on_ = 0;
    if (was_on) {
        out.lines.push_back(red(switch_off, chinese));
    } else {
        flags_.mass_program = 1;
        out.lines.push_back(red(switch_on, chinese));
    }
    return out;
}

// A run is followed only once it has ended and all its messages are shown.
bool mass_production::follows(const mass_inputs& in) const
{
    // Before a run starts, every tick follows. Once run_started is set, the tick waits until the
    // worker has no code pending and every message is shown.
    return on() && (flags_.run_started == 0 || (in.pending == 0 && !in.messages_unshown));
}

bool mass_production::wants_query(const mass_inputs& in) const { return in.connected && follows(in); }

mass_actions mass_production::without_query(const mass_inputs& in)
{
    // Acts only on ticks that would have queried but find the programmer disconnected.
    if (in.connected || !follows(in))
        return {};
    return waiting_prompt(absence_line(in.absence, in.chinese), in.chinese);
}

mass_actions mass_production::after_query(const mass_query& query, const mass_inputs& in)
{
    if (!wants_query(in))
        return {};
    // A failed pin query tells nothing about the socket: the chip is neither
    // started nor counted as taken out.
    if (!query.programmer_idle || query.socket.state == socket_state::unread)
        return waiting_prompt(red(programmer_busy, in.chinese), in.chinese);
    // run_started chooses between waiting for a chip and following the run.
    return flags_.run_started == 0 ? wait_for_chip(query, in) : follow_run(query, in);
}

mass_actions mass_production::waiting_prompt(const log_line& line, bool chinese)
{
    mass_actions out;
    // Flipping on each call shows line on every other tick, which makes the blink, while the
    // switch-on line is printed on every tick.
    flags_.insert_prompt = flipped(flags_.insert_prompt);
    out.clear_log = true;
    out.lines.push_back(red(switch_on, chinese));
    if (flags_.insert_prompt == 1) {
        out.lines.push_back(line);
    }
    return out;
}

mass_actions mass_production::wait_for_chip(const mass_query& query, const mass_inputs& in)
{
    switch (query.socket.state) {
    case socket_state::chip: {
        mass_actions out;
        // A seated chip while a code is still pending only logs busy and leaves run_started at 0,
        // so the next tick tries again.
        if (in.pending != 0) {
            out.lines.push_back({log_colour::ng, std::string(busy)});
        } else {
            out.start_run = true;
            flags_.run_started = 1;
        }
        return out;
    }
    case socket_state::open_pins:
        return waiting_prompt({log_colour::ng, in_language(pins_open, in.chinese) + query.socket.open_pins},
                              in.chinese);
    case socket_state::empty:
    // after_query has already filtered out unread, and an empty socket blinks the insert prompt.
    case socket_state::unread: break;
    }
    return waiting_prompt(green(insert_chip_prompt, in.chinese), in.chinese);
}

mass_actions mass_production::follow_run(const mass_query& query, const mass_inputs& in)
{
    mass_actions out;
    // Chip removed: the run ends and is counted now unless a remove-prompt tick already counted
    // it; counted is then cleared for the next chip.
    if (query.socket.state != socket_state::chip) {
        flags_.run_started = 0;
        if (flags_.counted == 0) {
            count_run(in.last_result, out, in.chinese);
        }
        flags_.counted = 0;
        return out;
    }
    flags_.remove_prompt = flipped(flags_.remove_prompt);
    // Counting happens on the first tick that shows the remove prompt, and counted limits it to
    // once per run.
    if (flags_.remove_prompt == 1 && flags_.counted == 0) {
        flags_.counted = 1;
        count_run(in.last_result, out, in.chinese);
        // Stopped: the run's messages stay in the log above the lines that say so.
        if (!on()) {
            return out;
        }
    }
    out.clear_log = true;
    out.lines.push_back(red(switch_on, in.chinese));
    if (flags_.remove_prompt == 1) {
        out.show_run_messages_again = true;
        out.lines.push_back(green(remove_chip_prompt, in.chinese));
    }
    return out;
}

void mass_production::count_run(std::uint32_t result, mass_actions& out, bool chinese)
{
    count(result);
    out.counters_changed = true;
    if (result == 0) {
        ++good_since_on_;
    }
    // Example: with stop_after_ at 3, the third good result since switching on clears flags_,
    // which switches off and appends the two stop lines. Fail results never advance
    // good_since_on_.
    if (stop_after_ == 0 || good_since_on_ < stop_after_) {
        return;
    }
    flags_ = {};
    out.lines.push_back(red(switch_off, chinese));
    out.lines.push_back(stopped_after_line(good_since_on_, chinese));
}

bool mass_production::count_single_run(std::uint32_t result)
{
    // Returns whether the result was counted, so the caller can tell when the counters changed.
    if (on()) {
        return false;
    }
    count(result);
    return true;
}

void mass_production::count(std::uint32_t result)
{
    // Result 0 is good; any other value counts as a fail.
    if (result == 0) {
        ++ok_number_;
    } else {
        ++fail_number_;
    }
}

}  // namespace vnt
