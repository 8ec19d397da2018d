/*
 * Builds the bus's programmers, each its own simulator, and keeps them in step. Each programmer
 * reads the shared environment through a wrapper that gives it its own state folder and trace
 * file. Settings made for all of them are recorded so that a rebuild can apply them again, and
 * devices() hands out device numbers whenever a programmer's enumeration changes. Every public
 * method takes the mutex, and rebuild runs only under it.
 */
#include "sim/programmer_bus.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace vnt::sim {

namespace {

constexpr std::string_view count_variable = "VNT561_SIM_PROGRAMMERS";
// Device numbers 1 and 2 are the root hub and the hub the programmers sit behind.
constexpr int first_programmer_devnum = 3;
constexpr int last_devnum = 127;

// Only whole decimal text in 1..most_programmers is accepted: "3x" fails because parsing stops
// before the end, and "0" or "17" fail the range check.
std::optional<std::size_t> parse_count(std::string_view text)
{
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc{} || end != text.data() + text.size() || count < 1 || count > most_programmers)
        return std::nullopt;
    return count;
}

// The environment as programmer `number` of `count` reads it.
simulator::environment programmer_environment(const simulator::environment& env, std::size_t number, std::size_t count)
{
    // The lambda captures the environment by value, so it outlives the caller's copy; only the
    // state and trace variables are rewritten for this programmer.
    return [env, number, count](std::string_view name) -> std::optional<std::string> {
        auto value = env(name);
        if (value && name == "VNT561_SIM_STATE")
            return programmer_setting("state", *value, number, count);
        if (value && name == "VNT561_SIM_TRACE")
            return programmer_setting("trace", *value, number, count);
        return value;
    };
}

}  // namespace

// Example with count 3 and number 2: state "/tmp/s" becomes "/tmp/s/2" and trace "t.log" becomes
// "t.log.2". A single programmer, or an empty value, keeps the value as given.
std::string programmer_setting(std::string_view key, std::string_view value, std::size_t number, std::size_t count)
{
    if (count == 1 || value.empty())
        return std::string(value);
    if (key == "state")
        return (std::filesystem::path(std::string(value)) / std::to_string(number)).string();
    if (key == "trace")
        return std::string(value) + "." + std::to_string(number);
    return std::string(value);
}

programmer_bus::programmer_bus(clock_factory clocks, std::filesystem::path default_app_dir,
                               const simulator::environment& env)
    : clocks_(std::move(clocks)), default_app_dir_(std::move(default_app_dir))
{
    reset(env);
}

bool programmer_bus::reset(const simulator::environment& env)
{
    std::lock_guard lock(mutex_);
    env_ = env;
    // Settings recorded before this reset are dropped, so a later rebuild replays only those made
    // since.
    settings_.clear();
    std::size_t count = 1;
    bool ok = true;
    if (const auto value = env(count_variable)) {
        const auto parsed = parse_count(*value);
        // A bad count is reported and ignored: the bus is still rebuilt with one programmer, but
        // the call returns false.
        if (parsed)
            count = *parsed;
        else
            std::fprintf(stderr, "vnt561sim: ignoring %s='%s'\n", count_variable.data(), value->c_str());
        ok = parsed.has_value();
    }
    return rebuild(count, env) && ok;
}

bool programmer_bus::rebuild(std::size_t count, const simulator::environment& env)
{
    bool ok = true;
    // Programmers past the new count are dropped here. The ones kept are reset with an environment
    // worked out for the new count, because their folder and trace names depend on it. Putting "&&
    // ok" last lets every reset run even after one has failed.
    programmers_.resize(std::min(programmers_.size(), count));
    for (std::size_t i = 0; i < programmers_.size(); ++i)
        ok = programmers_[i]->reset(programmer_environment(env, i + 1, count)) && ok;
    for (std::size_t i = programmers_.size(); i < count; ++i)
        programmers_.push_back(std::make_shared<simulator>(
            clocks_(), default_app_dir_, programmer_environment(env, i + 1, count), static_cast<std::uint32_t>(i + 1)));
    // Recorded settings are applied to every programmer, new ones included, with per-programmer
    // names for the new count.
    for (const auto& [key, value] : settings_)
        for (std::size_t i = 0; i < count; ++i)
            programmers_[i]->configure(key, programmer_setting(key, value, i + 1, count));
    // Zeroing the recorded enumerations and numbers makes devices() number programmers afresh from
    // 3.
    enumerations_.assign(count, 0);
    devnums_.assign(count, 0);
    next_devnum_ = first_programmer_devnum;
    return ok;
}

bool programmer_bus::configure(std::string_view key, std::string_view value)
{
    std::lock_guard lock(mutex_);
    // A count change is never recorded in settings_; it rebuilds the bus at once.
    if (key == "programmers") {
        const auto count = parse_count(value);
        return count && rebuild(*count, env_);
    }
    bool ok = true;
    for (std::size_t i = 0; i < programmers_.size(); ++i)
        ok = programmers_[i]->configure(key, programmer_setting(key, value, i + 1, programmers_.size())) && ok;
    // The setting is recorded only when every programmer accepted it. An earlier value of the same
    // key is replaced, so a replay applies only the latest.
    if (ok) {
        std::erase_if(settings_, [key](const auto& setting) { return setting.first == key; });
        settings_.emplace_back(key, value);
    }
    return ok;
}

bool programmer_bus::configure(std::size_t number, std::string_view key, std::string_view value)
{
    std::lock_guard lock(mutex_);
    if (number < 1 || number > programmers_.size() || key == "programmers")
        return false;
    // A setting for one programmer is passed unchanged, with no per-programmer suffix, and is not
    // recorded for replay.
    return programmers_[number - 1]->configure(key, value);
}

std::size_t programmer_bus::size() const
{
    std::lock_guard lock(mutex_);
    return programmers_.size();
}

std::shared_ptr<simulator> programmer_bus::at(std::size_t index) const
{
    std::lock_guard lock(mutex_);
    return index < programmers_.size() ? programmers_[index] : nullptr;
}

void programmer_bus::scan()
{
    std::lock_guard lock(mutex_);
    for (const auto& p : programmers_)
        p->scan_bus();
}

std::vector<bus_device> programmer_bus::devices()
{
    std::lock_guard lock(mutex_);
    std::vector<bus_device> shown;
    for (std::size_t i = 0; i < programmers_.size(); ++i) {
        const auto enumeration = programmers_[i]->enumeration();
        // A programmer keeps its device number until its enumeration changes.
        if (enumeration != enumerations_[i]) {
            enumerations_[i] = enumeration;
            // The next number no other programmer holds, as the bus hands them out.
            do {
                devnums_[i] = next_devnum_;
                // Numbers wrap from 127 back to 3, and the loop skips any number another
                // programmer holds. With at most 16 programmers and 125 numbers, a free one always
                // exists. Example: after a rebuild, programmers 1 and 2 get 3 and 4; if programmer
                // 1 then re-enumerates, it gets 5.
                next_devnum_ = next_devnum_ == last_devnum ? first_programmer_devnum : next_devnum_ + 1;
            } while (std::count(devnums_.begin(), devnums_.end(), devnums_[i]) > 1);
        }
        shown.push_back({i, std::to_string(sim_bus_number) + "-1." + std::to_string(i + 1), devnums_[i],
                         programmers_[i]->plugged()});
    }
    return shown;
}

}  // namespace vnt::sim
