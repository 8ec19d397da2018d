/*
 * Parses the fault text into rules, picks out the rules for each programmer, and applies them
 * while the simulation runs. parse_faults turns newlines into ';' and reads each item that is not
 * a comment as a kind name followed by key=value words. Each option is checked against the rule's
 * kind, and then the options that kind cannot do without are required. conditions() folds the
 * lasting rules into one socket state. fault_injector counts matching commands per rule, and
 * transfers since the plan was set, to report which event rules hit now.
 */
#include "sim/fault_plan.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

#include "sim/text_parse.h"

namespace vnt::sim {

namespace {

// Names are matched exactly, so letter case counts.
constexpr std::pair<std::string_view, fault_kind> kinds[] = {
    {"lost-reply", fault_kind::lost_reply},
    {"reply-size", fault_kind::reply_size},
    {"refuse", fault_kind::refuse},
    {"pass-tail", fault_kind::pass_tail},
    {"short-data", fault_kind::short_data},
    {"late", fault_kind::late},
    {"busy", fault_kind::busy},
    {"unplug", fault_kind::unplug},
    {"flip", fault_kind::flip},
    {"chip-id", fault_kind::chip_id},
    {"open-pin", fault_kind::open_pin},
    {"no-chip", fault_kind::no_chip},
    {"ecc", fault_kind::ecc},
};

std::optional<std::uint32_t> number32(std::string_view text)
{
    const auto v = parse_size(text);
    if (!v || *v > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::uint32_t>(*v);
}

// A chance: a decimal fraction above 0 and at most 1.
std::optional<double> chance(std::string_view text)
{
    double v = 0;
    // The whole text must parse as a number, so "0.5x" is refused. The negated range test also
    // refuses NaN, and it refuses 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc{} || end != text.data() + text.size() || !(v > 0 && v <= 1))
        return std::nullopt;
    return v;
}

// Applies one key=value to the rule; false when the key or value is not valid for it.
bool apply_option(fault_rule& rule, std::string_view key, std::string_view value)
{
    if (rule.kind == fault_kind::flip && key == "rate") {
        const auto r = chance(value);
        // A bad rate returns false, and that ends the whole parse.
        rule.rate = r.value_or(0);
        return r.has_value();
    }
    if (rule.kind == fault_kind::flip && key == "seed") {
        rule.seed = parse_size(value);
        return rule.seed.has_value();
    }
    const auto n = number32(value);
    // A chip taken out and put back: no-chip for some commands only.
    if (rule.kind == fault_kind::no_chip && (key == "on" || key == "nth" || key == "count"))
        rule.scheduled = true;
    if (key == "on") {
        // "any" clears any command filter, including the status default that busy starts with.
        if (value == "any") {
            rule.on.reset();
            return true;
        }
        rule.on = command_from_name(value);
        // A condition kind refuses on=, so "ecc on=read" fails. A no-chip rule has just become an
        // event, so it passes.
        return rule.on.has_value() && rule.is_event();
    }
    if (key == "count") {
        // "all" is stored as 0, which means without limit. A literal count=0 is refused.
        if (value == "all")
            rule.count = 0;
        else if (n && *n > 0)
            rule.count = *n;
        else
            return false;
        return true;
    }
    if (key == "value") {  // hexadecimal, like the IDs in the device database
        const auto id = parse_hex(value);
        // value is allowed only for chip-id, and only up to 24 bits.
        if (rule.kind != fault_kind::chip_id || !id || *id > 0xFFFFFF)
            return false;
        rule.value = static_cast<std::uint32_t>(*id);
        return true;
    }
    // Every remaining key takes a 32-bit number. reply and programmer are allowed for any kind.
    if (!n)
        return false;
    if (key == "nth" && *n > 0)
        rule.nth = *n;
    else if (key == "reply" && *n > 0)
        rule.reply = *n;
    else if (key == "programmer" && *n > 0)
        rule.programmer = *n;
    else if (key == "size" && (rule.kind == fault_kind::reply_size || rule.kind == fault_kind::short_data))
        rule.size = *n;
    else if (key == "reads" && rule.kind == fault_kind::late && *n > 0)
        rule.reads = *n;
    else if (key == "at" && rule.kind == fault_kind::unplug && *n > 0)
        rule.at = *n;
    else if (key == "replug" && rule.kind == fault_kind::unplug)
        rule.replug = *n;
    else if (key == "addr" && rule.kind == fault_kind::flip)
        rule.address = *n;
    else if (key == "mask" && rule.kind == fault_kind::flip && *n > 0 && *n <= 0xFF)
        rule.mask = static_cast<std::uint8_t>(*n);
    else if (key == "page" && rule.kind == fault_kind::ecc)
        rule.page = *n;
    else if (key == "bits" && rule.kind == fault_kind::ecc && *n > 0)
        rule.bits = *n;
    else if (key == "pin" && rule.kind == fault_kind::open_pin && *n >= 1 && *n <= 8)
        rule.pin = static_cast<std::uint8_t>(*n);
    else
        return false;
    return true;
}

// chip-id needs value to have been given, because value=0 is a valid ID. Flip needs a rate
// whenever a seed was given.
bool complete(const fault_rule& rule, bool has_value)
{
    switch (rule.kind) {
    case fault_kind::reply_size: return rule.size != 0 && rule.size != packet_size;
    case fault_kind::chip_id: return has_value;
    case fault_kind::open_pin: return rule.pin != 0;
    case fault_kind::ecc: return rule.bits != 0;
    case fault_kind::flip: return !rule.seed || rule.rate > 0;
    default: return true;
    }
}

}  // namespace

std::variant<fault_plan, std::string> parse_faults(std::string_view text)
{
    fault_plan plan;
    std::string normalised(text);
    for (char& c : normalised)
        if (c == '\n')
            c = ';';
    // Empty items, as from ";;" or a trailing ';', are skipped, and so are items that start with
    // '#'.
    for (std::string_view item : split(normalised, ';')) {
        if (item.empty() || item.front() == '#')
            continue;
        std::vector<std::string_view> words;
        for (std::string_view w : split(item, ' '))
            if (!w.empty())
                words.push_back(w);
        fault_kind kind{};
        bool known = false;
        for (const auto& [name, k] : kinds)
            if (name == words.front()) {
                kind = k;
                known = true;
            }
        if (!known)
            return "unknown fault '" + std::string(words.front()) + "'";
        fault_rule rule;
        rule.kind = kind;
        // busy hits the status command unless on= says otherwise.
        if (kind == fault_kind::busy)
            rule.on = command::status;
        bool has_value = false;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const auto [key, value] = split_key_value(words[i]);
            if (!apply_option(rule, key, value))
                return "bad option '" + std::string(words[i]) + "' in fault '" + std::string(item) + "'";
            has_value = has_value || key == "value";
        }
        if (!complete(rule, has_value))
            return "fault '" + std::string(item) + "' lacks a required option";
        plan.rules.push_back(rule);
    }
    return plan;
}

fault_plan fault_plan::for_programmer(std::uint32_t number) const
{
    fault_plan mine;
    std::ranges::copy_if(rules, std::back_inserter(mine.rules),
                         [number](const fault_rule& r) { return !r.programmer || *r.programmer == number; });
    return mine;
}

socket_conditions fault_plan::conditions() const
{
    socket_conditions c;
    for (const fault_rule& r : rules) {
        switch (r.kind) {
        case fault_kind::flip:
            // Fixed flips add up, while a later rate rule replaces an earlier one.
            if (r.rate > 0)
                c.random = socket_conditions::random_flips{r.rate, r.seed};
            else
                c.flips.push_back({r.address, r.mask});
            break;
        case fault_kind::ecc: c.ecc_errors.push_back({r.page, r.bits}); break;
        case fault_kind::chip_id: c.id = r.value; break;
        // Pin 3 sets bit 2 (0x04). apply_option already limits pins to 1 to 8, which keeps the
        // shift in range.
        case fault_kind::open_pin: c.open_pins = static_cast<std::uint8_t>(c.open_pins | (1u << (r.pin - 1))); break;
        // Only a no-chip rule that is not scheduled empties the socket for as long as the plan
        // holds.
        case fault_kind::no_chip: c.no_chip = c.no_chip || !r.scheduled; break;
        default: break;
        }
    }
    return c;
}

// seen_ is built from plan_, which the constructor has already filled, and it gets one counter per
// rule.
fault_injector::fault_injector(fault_plan plan) : plan_(std::move(plan)), seen_(plan_.rules.size(), 0) {}

std::vector<fault_rule> fault_injector::on_command(command c)
{
    std::vector<fault_rule> hits;
    for (std::size_t i = 0; i < plan_.rules.size(); ++i) {
        const fault_rule& r = plan_.rules[i];
        // An unplug rule with a transfer number is driven only by on_transfer. A rule's counter
        // advances only on the commands that match it.
        if (!r.is_event() || (r.kind == fault_kind::unplug && r.at != 0) || (r.on && *r.on != c))
            continue;
        const std::uint32_t occurrence = ++seen_[i];
        // With nth=2 and count=2, occurrences 2 and 3 hit and occurrence 4 does not. With count=0,
        // every occurrence from the n-th on hits.
        if (occurrence >= r.nth && (r.count == 0 || occurrence < r.nth + r.count))
            hits.push_back(r);
    }
    return hits;
}

std::optional<fault_rule> fault_injector::on_transfer()
{
    // The first transfer is number 1. Because the counter only rises, each at= rule fires at most
    // once, and when several rules share a number only the first is returned.
    ++transfers_;
    for (const fault_rule& r : plan_.rules)
        if (r.kind == fault_kind::unplug && r.at == transfers_)
            return r;
    return std::nullopt;
}

}  // namespace vnt::sim
