#include "app/models/mass_production.h"

#include "core/socket_pins.h"
#include "core/wusb.h"

namespace vnt {
namespace {

constexpr bi_text switch_on{"Mass program Switch = ON!", "批量烧录开关 = 已开启!"};
constexpr bi_text switch_off{"Mass program Switch = OFF!", "批量烧录开关 = 已关闭!"};
constexpr std::string_view busy = "usb now busy..";

std::string in_language(const bi_text& text, bool chinese) { return std::string(chinese ? text.zh : text.en); }

log_line red(const bi_text& text, bool chinese) { return {log_colour::ng, in_language(text, chinese)}; }

log_line green(const bi_text& text, bool chinese) { return {log_colour::ok, in_language(text, chinese)}; }

std::uint8_t flipped(std::uint8_t flag) { return flag == 0 ? 1 : 0; }

}  // namespace

bool chip_present(std::uint8_t chip_type, std::optional<std::uint8_t> pin_code)
{
    // An MCU never counts as inserted: mass production does not run for it.
    return pin_code && chip_type != chip_mcu && pins_make_contact(chip_type, *pin_code);
}

std::string counter_text(std::uint32_t value)
{
    std::string digits = std::to_string(value);
    if (digits.size() < 5) {
        digits.insert(0, 5 - digits.size(), '0');
    } else if (digits.size() == 6) {
        digits.erase(0, 1);
    }
    return digits;
}

mass_actions mass_production::toggle(bool chinese)
{
    mass_actions out;
    out.clear_log = true;
    const bool was_on = on();
    flags_ = {};
    if (was_on) {
        out.lines.push_back(red(switch_off, chinese));
    } else {
        flags_.mass_program = 1;
        out.lines.push_back(red(switch_on, chinese));
    }
    return out;
}

bool mass_production::wants_query(const mass_inputs& in) const
{
    if (!on() || !in.connected) {
        return false;
    }
    // A run is followed only once it has ended and all its messages are shown.
    return flags_.run_started == 0 || (in.pending == 0 && !in.messages_unshown);
}

mass_actions mass_production::after_query(const mass_query& query, const mass_inputs& in)
{
    if (!wants_query(in) || !query.programmer_idle) {
        return {};
    }
    return flags_.run_started == 0 ? wait_for_chip(query, in) : follow_run(query, in);
}

mass_actions mass_production::wait_for_chip(const mass_query& query, const mass_inputs& in)
{
    mass_actions out;
    if (query.chip_present) {
        if (in.pending != 0) {
            out.lines.push_back({log_colour::ng, std::string(busy)});
        } else {
            out.start_run = true;
            flags_.run_started = 1;
        }
        return out;
    }
    flags_.insert_prompt = flipped(flags_.insert_prompt);
    out.clear_log = true;
    out.lines.push_back(red(switch_on, in.chinese));
    if (flags_.insert_prompt == 1) {
        out.lines.push_back(green(insert_chip_prompt, in.chinese));
    }
    return out;
}

mass_actions mass_production::follow_run(const mass_query& query, const mass_inputs& in)
{
    mass_actions out;
    if (!query.chip_present) {
        flags_.run_started = 0;
        if (flags_.counted == 0) {
            count(in.last_result);
            out.counters_changed = true;
        }
        flags_.counted = 0;
        return out;
    }
    flags_.remove_prompt = flipped(flags_.remove_prompt);
    out.clear_log = true;
    out.lines.push_back(red(switch_on, in.chinese));
    if (flags_.remove_prompt == 1) {
        out.show_run_messages_again = true;
        out.lines.push_back(green(remove_chip_prompt, in.chinese));
        if (flags_.counted == 0) {
            flags_.counted = 1;
            count(in.last_result);
            out.counters_changed = true;
        }
    }
    return out;
}

bool mass_production::count_single_run(std::uint32_t result)
{
    if (on()) {
        return false;
    }
    count(result);
    return true;
}

void mass_production::count(std::uint32_t result)
{
    if (result == 0) {
        ++ok_number_;
    } else {
        ++fail_number_;
    }
}

}  // namespace vnt
