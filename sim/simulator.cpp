/*
 * Wraps the programmer model in a simulated USB device: configuration keys, plugging, connections,
 * an IN packet queue with timing and injected faults, the wire trace, and state kept in a shared
 * folder. Every public method takes mutex_, then works through private helpers that assume the
 * lock is held; configure and reset both reach apply. A bulk_write header picks the command's
 * fault rules and clears the queue, the programmer's reply packets are queued with ready times,
 * and bulk_read hands them out in order. A connection is the generation_ value at open; every
 * unplug, plug or restart bumps it, so older handles stop working. After each change the affected
 * stores are saved, and a stamp record lets a process reload the state only when another process
 * has saved since.
 */
#include "sim/simulator.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "sim/device_catalog.h"
#include "sim/text_parse.h"

namespace vnt::sim {

namespace fs = std::filesystem;

namespace {

// reset applies these in array order. app-dir comes first because chip resolution and the default
// version both read app_dir_, and bad-blocks follows chip so it is checked against the configured
// chip's family and block count.
constexpr std::pair<std::string_view, std::string_view> environment_keys[] = {
    {"VNT561_APP_DIR", "app-dir"},
    {"VNT561_SIM_STORAGE", "storage"},
    {"VNT561_SIM_VERSION", "version"},
    {"VNT561_SIM_TIMING", "timing"},
    {"VNT561_SIM_CHIP", "chip"},
    {"VNT561_SIM_FAULTS", "faults"},
    {"VNT561_SIM_TRACE", "trace"},
    {"VNT561_SIM_STATE", "state"},
    {"VNT561_SIM_PLUGGED", "plugged"},
    {"VNT561_SIM_BAD_BLOCKS", "bad-blocks"},
    // After the chip and the state folder: they override the registers of both.
    {"VNT561_SIM_REGS", "regs"},
    {"VNT561_SIM_WP", "wp"},
};

// "3,7": block numbers; empty = none.
std::optional<std::set<std::uint32_t>> parse_block_list(std::string_view text)
{
    std::set<std::uint32_t> blocks;
    // An empty or blank list gives an empty set, which clears the bad blocks.
    if (trim(text).empty())
        return blocks;
    for (std::string_view item : split(trim(text), ',')) {
        const auto n = parse_size(trim(item));
        // One unparsable item or a number above 32 bits rejects the whole list. Duplicates
        // collapse in the set, so "3,7,3" gives {3, 7}.
        if (!n || *n > UINT32_MAX)
            return std::nullopt;
        blocks.insert(static_cast<std::uint32_t>(*n));
    }
    return blocks;
}

// "H123" or "H1.23": edition letter and three version digits.
std::optional<std::pair<char, std::array<std::uint8_t, 3>>> parse_version(std::string_view text)
{
    // Collects everything after the first character without the dots. The min keeps substr in
    // range for empty text. For "H1.23" the edition is 'H' and the digits are "123", giving {1, 2,
    // 3}.
    std::string digits;
    for (char c : text.substr(std::min<std::size_t>(1, text.size())))
        if (c != '.')
            digits.push_back(c);
    // Exactly three decimal digits after a letter are required, so "H12" and "1123" both fail.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])) || digits.size() != 3 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::pair{text[0], std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(digits[0] - '0'),
                                                          static_cast<std::uint8_t>(digits[1] - '0'),
                                                          static_cast<std::uint8_t>(digits[2] - '0')}};
}

void report(const std::string& text) { std::fprintf(stderr, "vnt561sim: %s\n", text.c_str()); }

// Puts a reply tag over the start of a packet; a packet cut shorter by a
// reply-size fault keeps its length and takes only the tag bytes that fit.
void overwrite_tag(std::vector<std::uint8_t>& packet, const tag_bytes& tag)
{
    // For example, a reply cut to 2 bytes by a reply-size fault receives only the first 2 tag
    // bytes.
    std::copy_n(tag.begin(), std::min(tag.size(), packet.size()), packet.begin());
}

}  // namespace

simulator::simulator(std::unique_ptr<sim_clock> clock, fs::path default_app_dir, const environment& env,
                     std::uint32_t number)
    : number_(number), clock_(std::move(clock)), default_app_dir_(std::move(default_app_dir))
{
    // A null environment is replaced by one that returns no value, so reset applies only the
    // defaults.
    reset(env ? env : [](std::string_view) { return std::optional<std::string>{}; });
}

simulator::~simulator()
{
    std::lock_guard lock(mutex_);
    // Flushes every store to the state folder, if one is set, while the members are still intact.
    save_state(store_chip | store_flash | store_user | store_ram);
}

// ---- settings ---------------------------------------------------------------

bool simulator::configure(std::string_view key, std::string_view value)
{
    std::lock_guard lock(mutex_);
    // apply itself takes no lock, so reset can call it while it already holds mutex_.
    return apply(key, value);
}

bool simulator::reset(const environment& env)
{
    std::lock_guard lock(mutex_);
    // Saves into the folder being left, using the old store_, before it is dropped.
    save_state(store_chip | store_flash | store_user | store_ram);
    app_dir_ = default_app_dir_;
    timing_ = timing_model{};
    version_override_.reset();
    storage_size_ = 0x10000000;
    faults_ = fault_injector{};
    active_faults_.clear();
    trace_.close();
    claim_lock_.release();
    // store_ is cleared before rebuild_programmer, so the rebuilt programmer loads nothing.
    // generation_, handles_ and claims_ are kept, so open connections stay connected.
    store_.reset();
    loaded_stamp_.clear();
    plugged_ = true;
    replug_after_.reset();
    queue_.clear();
    modelled_ = {};
    wp_low_ = false;
    chip_.reset();
    bad_blocks_.clear();
    // Has to run before set_chip, which hands the chip to the programmer built here.
    rebuild_programmer();
    set_chip(default_chip);
    bool ok = true;
    for (const auto& [variable, key] : environment_keys) {
        // A bad value is reported and skipped, and the remaining variables are still applied.
        if (const auto value = env(variable); value && !apply(key, *value)) {
            report("ignoring " + std::string(variable) + "='" + *value + "'");
            ok = false;
        }
    }
    return ok;
}

// Accepts more keys than configure's list: regs, protect, wp and bad-blocks as well. Any other key
// returns false.
bool simulator::apply(std::string_view key, std::string_view value)
{
    if (key == "chip")
        return set_chip(value);
    if (key == "faults") {
        auto plan = parse_faults(value);
        if (auto* error = std::get_if<std::string>(&plan)) {
            report(*error);
            return false;
        }
        // Keeps only the rules meant for this programmer's bus number and passes the plan's
        // conditions to the programmer.
        faults_ = fault_injector(std::get<fault_plan>(plan).for_programmer(number_));
        programmer_->set_conditions(faults_.plan().conditions());
        return true;
    }
    if (key == "state")
        return set_state_folder(value);
    if (key == "bad-blocks") {
        auto blocks = parse_block_list(value);
        // rbegin is the highest block because std::set is ordered. A non-empty list needs an SPI
        // NAND chip and every block below its block count. Without a chip the list is stored and
        // applied later by set_chip.
        if (!blocks ||
            (chip_ != nullptr && !blocks->empty() &&
             (chip_->traits().family != chip_family::spi_nand || *blocks->rbegin() >= chip_->traits().block_count())))
            return false;
        bad_blocks_ = std::move(*blocks);
        if (chip_ != nullptr)
            chip_->set_bad_blocks(bad_blocks_);
        return true;
    }
    if (key == "trace")
        return trace_.open(std::string(value));
    if (key == "timing") {
        const auto profile = timing_profile_from_name(value);
        // An unknown profile name leaves the current timing as it is.
        if (profile)
            timing_ = timing_model(*profile);
        return profile.has_value();
    }
    if (key == "version") {
        const auto v = parse_version(value);
        if (!v)
            return false;
        // Keeps the other version fields and replaces only the edition and digits. The result is
        // kept as an override that rebuild_programmer and load_state apply again.
        version_info info = programmer_->version();
        info.edition = v->first;
        info.digits = v->second;
        version_override_ = info;
        programmer_->set_version(info);
        return true;
    }
    if (key == "storage") {
        const auto size = parse_size(value);
        // The size must be non-zero, even and at most 4 GiB, because it is split into two equal
        // halves. For example, 0x10000000 gives two halves of 0x8000000.
        if (!size || *size == 0 || *size > 0x100000000ULL || *size % 2 != 0)
            return false;
        storage_size_ = *size;
        // The storage size is part of the version info the programmer is built with, so the
        // programmer is rebuilt. This drops queued replies.
        rebuild_programmer();
        return true;
    }
    if (key == "app-dir") {
        app_dir_ = fs::path(std::string(value));
        // The default version depends on Main.core in the new folder, unless a version override is
        // set.
        if (!version_override_)
            programmer_->set_version(default_version());
        return true;
    }
    if (key == "regs")
        return set_registers(value);
    if (key == "protect") {
        if (value != "all" || !chip_)
            return false;
        chip_->protect_whole_chip();
        // Saves only the chip store, because only the chip changed.
        save_state(store_chip);
        return true;
    }
    if (key == "wp") {
        if (value != "high" && value != "low")
            return false;
        wp_low_ = value == "low";
        programmer_->set_wp_low(wp_low_);
        return true;
    }
    if (key == "plugged") {
        if (value != "0" && value != "1")
            return false;
        // Only a change of state acts, so "1" while plugged does nothing. Unplugging here sets no
        // automatic replug.
        if (value == "1" && !plugged_)
            plug();
        else if (value == "0" && plugged_)
            unplug(std::nullopt);
        return true;
    }
    return false;
}

bool simulator::set_chip(std::string_view text)
{
    // The lowered word is used only to recognise "none". resolve_chip gets the original text.
    const std::string word = lower(trim(text));
    if (word.empty() || word == "none") {
        // Saves the outgoing chip under its own store name before it is replaced.
        save_state(store_chip);
        chip_.reset();
        programmer_->insert_chip(nullptr);
        return true;
    }
    auto resolved = resolve_chip(text, app_dir_);
    if (auto* error = std::get_if<std::string>(&resolved)) {
        report(*error);
        return false;
    }
    save_state(store_chip);
    chip_ = std::make_unique<chip>(std::get<chip_traits>(std::move(resolved)));
    if (chip_->traits().family == chip_family::spi_nand)
        chip_->set_bad_blocks(bad_blocks_);
    programmer_->insert_chip(chip_.get());
    // The cleared stamp forces load_state to reload, which fills the new chip's array and
    // registers from the store.
    if (store_) {
        loaded_stamp_.clear();
        load_state();
    }
    return true;
}

bool simulator::set_registers(std::string_view text)
{
    // Missing trailing registers stay zero, so "1C 02" restores {0x1C, 0x02, 0x00}.
    std::array<std::uint8_t, 3> values{};
    const auto words = split(trim(text), ' ');
    if (!chip_ || words.empty() || words.size() > 3)
        return false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto value = parse_hex(words[i]);
        if (!value || *value > 0xFF)
            return false;
        values[i] = static_cast<std::uint8_t>(*value);
    }
    chip_->restore_registers(values);
    save_state(store_chip);
    return true;
}

bool simulator::set_state_folder(std::string_view folder)
{
    // Saves into the current folder and gives up its claim lock before switching folders. An empty
    // folder detaches persistence.
    save_state(store_chip | store_flash | store_user | store_ram);
    loaded_stamp_.clear();
    claim_lock_.release();
    if (folder.empty()) {
        store_.reset();
        return true;
    }
    std::error_code ec;
    fs::create_directories(fs::path(std::string(folder)), ec);
    if (ec) {
        report("cannot use state folder '" + std::string(folder) + "': " + ec.message());
        return false;
    }
    store_.emplace(fs::path(std::string(folder)));
    // A claim made before stays this process's where the folder lets it.
    if (claims_ > 0)
        claim_lock_.acquire(store_->folder());
    // loaded_stamp_ was cleared above, so the new folder's state is always read.
    load_state();
    return true;
}

version_info simulator::default_version() const
{
    version_info info;
    info.storage = {static_cast<std::uint32_t>(storage_size_ / 2), static_cast<std::uint32_t>(storage_size_ / 2)};
    std::ifstream core(app_dir_ / "Core" / "Main.core", std::ios::binary);
    std::array<char, 3> digits{};
    // The three bytes at core_version_offset must be raw values 0 to 9, not ASCII digits, and are
    // stored in reverse. Bytes {3,2,1} give digits {1,2,3}. When the file is missing or short, the
    // default digits stay.
    if (core.seekg(core_version_offset) && core.read(digits.data(), digits.size()) &&
        std::all_of(digits.begin(), digits.end(), [](char d) { return d >= 0 && d <= 9; }))
        info.digits = {static_cast<std::uint8_t>(digits[2]), static_cast<std::uint8_t>(digits[1]),
                       static_cast<std::uint8_t>(digits[0])};
    return info;
}

void simulator::rebuild_programmer()
{
    version_info info = version_override_.value_or(default_version());
    info.storage = {static_cast<std::uint32_t>(storage_size_ / 2), static_cast<std::uint32_t>(storage_size_ / 2)};
    // Updates the override's storage too, so a later set_version keeps the new split.
    if (version_override_)
        version_override_->storage = info.storage;
    programmer_ = std::make_unique<programmer>(timing_, info);
    programmer_->insert_chip(chip_.get());
    programmer_->set_conditions(faults_.plan().conditions());
    programmer_->set_wp_low(wp_low_);
    queue_.clear();
    // The fresh programmer has not seen the folder, so the stamp is cleared and its flash, user
    // area and RAM are reloaded.
    loaded_stamp_.clear();
    if (store_)
        load_state();
}

// ---- bus --------------------------------------------------------------------

bool simulator::scan_bus()
{
    std::lock_guard lock(mutex_);
    // Counts down scans after a timed unplug. With a replug count of 2, the first two scans
    // decrement it to 0 and the third plugs the device back in.
    if (!plugged_ && replug_after_) {
        if (*replug_after_ == 0)
            plug();
        else
            --*replug_after_;
    }
    return plugged_;
}

bool simulator::plugged() const
{
    std::lock_guard lock(mutex_);
    return plugged_;
}

std::optional<simulator::connection> simulator::open()
{
    std::lock_guard lock(mutex_);
    if (!plugged_)
        return std::nullopt;
    ++handles_;
    // Opening picks up any state another process saved since the last load.
    load_state();
    // The current generation becomes the connection, and it stays valid until the next unplug,
    // plug or restart.
    return generation_;
}

void simulator::close(connection)
{
    std::lock_guard lock(mutex_);
    // The connection is not checked, so closing a stale handle still decrements the count. The
    // count never goes below zero.
    handles_ = std::max(0, handles_ - 1);
    save_state(store_chip | store_flash | store_user | store_ram);
}

int simulator::open_handles() const
{
    std::lock_guard lock(mutex_);
    return handles_;
}

int simulator::claim(connection c)
{
    std::lock_guard lock(mutex_);
    if (!connected(c))
        return usb_no_device;
    // Without a state folder no other process shares this programmer.
    if (claims_ == 0 && store_ && !claim_lock_.acquire(store_->folder()))
        return usb_busy;
    ++claims_;
    return 0;
}

int simulator::select_configuration(connection c)
{
    std::lock_guard lock(mutex_);
    if (!connected(c))
        return usb_no_device;
    // When this process holds a claim, or there is no shared folder, no other process can be
    // holding the interface.
    if (claims_ > 0 || !store_)
        return 0;
    claim_lock probe;
    // Tests the folder lock with a separate claim_lock, so a failed acquire means another process
    // holds the claim.
    return probe.acquire(store_->folder()) ? 0 : usb_busy;
}

void simulator::release_claim()
{
    std::lock_guard lock(mutex_);
    // The folder lock is released when the count returns to zero. Releases at zero are ignored.
    if (claims_ > 0 && --claims_ == 0)
        claim_lock_.release();
}

void simulator::unplug(std::optional<std::uint32_t> replug_after_scans)
{
    plugged_ = false;
    // Bumping the generation makes every open connection stale, and unread replies are dropped.
    ++generation_;
    replug_after_ = replug_after_scans;
    queue_.clear();
    save_state(store_chip | store_flash | store_user | store_ram);
}

// Power comes back: the programmer starts its application firmware afresh.
void simulator::plug()
{
    plugged_ = true;
    replug_after_.reset();
    ++generation_;
    // The restart changes the mode and job, which live in the RAM record, so only that store is
    // saved.
    programmer_->restart(programmer_mode::application);
    save_state(store_ram);
}

bool simulator::transfer_starts()
{
    // Consulted on every transfer. A rule that fires unplugs the device with that rule's replug
    // count.
    if (const auto rule = faults_.on_transfer()) {
        unplug(rule->replug);
        return false;
    }
    return true;
}

// ---- transfers --------------------------------------------------------------

void simulator::wait(duration d)
{
    if (d <= duration::zero())
        return;
    // Only positive durations add to the modelled time. The clock decides how real the sleep is.
    modelled_ += d;
    clock_->sleep_for(d);
}

void simulator::wait_timeout(int timeout_ms)
{
    // With the zero profile nothing ever waits, not even for a time-out.
    if (timing_.profile() != timing_profile::zero)
        clock_->sleep_for(std::chrono::milliseconds(std::max(timeout_ms, 0)));
}

void simulator::apply_reply_faults(in_packet& packet, std::uint32_t& timeouts)
{
    // Numbers the replies since the current command's header, which bulk_write resets to 0.
    const std::uint32_t index = ++replies_of_command_;
    for (const fault_rule& rule : active_faults_) {
        // A rule with a reply number hits only that reply. A rule without one hits every packet
        // marked as a result.
        const bool targeted = rule.reply ? *rule.reply == index : packet.result;
        if (!targeted)
            continue;
        // Rules apply in order, so a later reply_size can shorten a packet that an earlier rule
        // retagged. late sets how many reads time out before the packet is delivered.
        switch (rule.kind) {
        case fault_kind::lost_reply: packet.bytes.clear(); return;  // nothing left for other rules to shape
        case fault_kind::refuse: overwrite_tag(packet.bytes, fail_tag); break;
        case fault_kind::busy: overwrite_tag(packet.bytes, busy_tag); break;
        case fault_kind::pass_tail:
            if (packet.bytes.size() > 5)
                packet.bytes[5] = 0x01;
            break;
        case fault_kind::reply_size: packet.bytes.resize(rule.size, 0); break;
        case fault_kind::late: timeouts = rule.reads; break;
        default: break;
        }
    }
}

std::optional<std::size_t> simulator::take_short_data(std::size_t size)
{
    const auto rule = std::find_if(active_faults_.begin(), active_faults_.end(),
                                   [](const fault_rule& r) { return r.kind == fault_kind::short_data; });
    if (rule == active_faults_.end())
        return std::nullopt;
    // A rule size of 0 means one byte short: 64 bytes become 63. Size 10 cuts 64 bytes to 10. The
    // rule is then erased, so it affects only one data phase.
    const std::size_t cut = rule->size != 0 ? std::min<std::size_t>(rule->size, size) : (size == 0 ? 0 : size - 1);
    active_faults_.erase(rule);
    return cut;
}

void simulator::enqueue(std::vector<in_packet> packets)
{
    // Ready times chain after the last queued packet. For example, if the queue is empty, now is 5
    // ms and the works are 2 ms and 3 ms, the packets are ready at 7 ms and 10 ms.
    duration ready = queue_.empty() ? clock_->now() : std::max(clock_->now(), queue_.back().ready_at);
    for (in_packet& packet : packets) {
        std::uint32_t timeouts = 0;
        // Data packets can only be cut short, and only the other packets go through the reply
        // faults.
        if (packet.data) {
            if (const auto cut = take_short_data(packet.bytes.size()))
                packet.bytes.resize(*cut);
        } else {
            apply_reply_faults(packet, timeouts);
            if (packet.bytes.empty()) {  // lost: what it would have started still happens
                // A lost reply is never queued, but the restart it carried happens at once.
                deliver_restart(packet);
                continue;
            }
        }
        ready += packet.work;
        modelled_ += packet.work;
        queue_.push_back({std::move(packet), ready, timeouts, false});
    }
}

void simulator::deliver_restart(const in_packet& packet)
{
    if (!packet.restart_into)
        return;
    // The programmer restarts and enumerates anew: open handles go stale.
    programmer_->restart(*packet.restart_into);
    // The programmer enumerates again, so connections go stale and pending replies are discarded.
    // Only the RAM store changed.
    ++generation_;
    queue_.clear();
    save_state(store_ram);
}

int simulator::bulk_write(connection c, int endpoint, std::span<const std::uint8_t> bytes, int)
{
    std::lock_guard lock(mutex_);
    if (!connected(c) || !transfer_starts()) {
        // Failures are traced with an empty payload. A wrong endpoint returns before anything is
        // traced.
        trace_.out(endpoint, {});
        return usb_no_device;
    }
    if (endpoint != out_endpoint)
        return usb_invalid;
    // A packet_size transfer counts as a command header only while the programmer expects no data
    // phase.
    const bool header = !programmer_->expects_data() && bytes.size() == packet_size;
    if (header) {
        const command cmd = classify_header(bytes.first<packet_size>());
        // The command's fault rules hold until the next header. A no_chip rule hides the chip for
        // this command only.
        active_faults_ = faults_.on_command(cmd);
        programmer_->set_chip_out(
            std::ranges::any_of(active_faults_, [](const fault_rule& r) { return r.kind == fault_kind::no_chip; }));
        replies_of_command_ = 0;
        queue_.clear();  // replies the host never read are discarded by a new command
        const auto unplugging = std::find_if(active_faults_.begin(), active_faults_.end(),
                                             [](const fault_rule& r) { return r.kind == fault_kind::unplug; });
        // An unplug fault fires before the programmer sees the command.
        if (unplugging != active_faults_.end()) {
            unplug(unplugging->replug);
            trace_.out(endpoint, {});
            return usb_no_device;
        }
    } else if (programmer_->expects_data()) {
        // A cut data phase makes the programmer abandon the command. Only the accepted bytes are
        // timed, traced and reported, and the programmer never receives them.
        if (const auto accepted = take_short_data(bytes.size())) {
            programmer_->abandon();
            wait(timing_.transfer(*accepted));
            trace_.out(endpoint, bytes.first(*accepted));
            return static_cast<int>(*accepted);
        }
    }
    wait(timing_.transfer(bytes.size()));
    trace_.out(endpoint, bytes);
    auto outcome = programmer_->receive(bytes);
    for (const std::string& note : outcome.notes)
        trace_.note(note);
    enqueue(std::move(outcome.packets));
    // For read or write headers, and for data phases that changed the chip, the RAM store is left
    // out of the save.
    const bool block_transfer = outcome.header == command::read || outcome.header == command::write ||
                                (!outcome.header && (outcome.changed & store_chip) != 0);
    save_state(block_transfer ? outcome.changed & ~store_ram : outcome.changed);
    return static_cast<int>(bytes.size());
}

int simulator::bulk_read(connection c, int endpoint, std::span<std::uint8_t> buffer, int timeout_ms)
{
    std::lock_guard lock(mutex_);
    if (!connected(c) || !transfer_starts()) {
        trace_.in(endpoint, {});
        return usb_no_device;
    }
    if (endpoint != in_endpoint)
        return usb_invalid;
    const auto time_out = [&] {
        wait_timeout(timeout_ms);
        trace_.in(endpoint, {});
        return usb_timeout;
    };
    if (queue_.empty())
        return time_out();
    queued_packet& front = queue_.front();
    const duration now = clock_->now();
    // The front packet times out while it still owes late timeouts, or when it would be ready only
    // after this read's timeout. For example, with ready at now+50 ms and a 20 ms timeout, the
    // read times out and the packet is marked late.
    if (front.timeouts_left > 0 || front.ready_at > now + std::chrono::milliseconds(timeout_ms)) {
        if (front.timeouts_left > 0)
            --front.timeouts_left;
        front.late = true;
        return time_out();
    }
    if (front.ready_at > now)
        clock_->sleep_for(front.ready_at - now);
    queued_packet delivered = std::move(front);
    queue_.pop_front();
    auto& bytes = delivered.packet.bytes;
    // A packet that timed out at least once is delivered with its late tag, if it has one.
    if (delivered.late && delivered.packet.tag_if_late)
        overwrite_tag(bytes, *delivered.packet.tag_if_late);
    // The packet was already popped, so a buffer that is too small loses it.
    if (bytes.size() > buffer.size()) {
        trace_.in(endpoint, {});
        return usb_overflow;
    }
    wait(timing_.transfer(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    trace_.in(endpoint, bytes);
    // A restart takes effect only after its reply has reached the host.
    deliver_restart(delivered.packet);
    return static_cast<int>(bytes.size());
}

int simulator::control(connection c, int request_type, int request, int value, int index, std::span<std::uint8_t> data,
                       int)
{
    std::lock_guard lock(mutex_);
    // Traced before any check, so failed requests appear in the trace too.
    trace_.control(request_type, request, value, index, static_cast<int>(data.size()));
    if (!connected(c) || !transfer_starts())
        return usb_no_device;
    // The vendor request the host sends after configuring: one status byte.
    if (request_type == 0xC0 && request == 14 && !data.empty()) {
        wait(timing_.transfer(1));
        data[0] = 0x01;
        return 1;
    }
    return usb_pipe;
}

bool simulator::alive(connection c) const
{
    std::lock_guard lock(mutex_);
    return connected(c);
}

simulator::connection simulator::enumeration() const
{
    std::lock_guard lock(mutex_);
    return generation_;
}

double simulator::modelled_seconds() const
{
    std::lock_guard lock(mutex_);
    // For example, 1500 ms of modelled time gives 1.5.
    return std::chrono::duration<double>(modelled_).count();
}

chip* simulator::socket()
{
    std::lock_guard lock(mutex_);
    return chip_.get();
}

programmer& simulator::device()
{
    std::lock_guard lock(mutex_);
    return *programmer_;
}

// ---- persistence ------------------------------------------------------------

std::string simulator::chip_store_name() const
{
    // Characters that are not letters or digits become '_' and the size is appended in hex, so
    // "A.B" of size 0x800000 gives "chip-A_B-800000". chip_ must be set.
    std::string name = "chip-";
    for (char ch : chip_->traits().name)
        name.push_back(std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_');
    char size[16];
    std::snprintf(size, sizeof(size), "-%X", chip_->traits().size);
    return name + size;
}

void simulator::load_state()
{
    if (!store_)
        return;
    const auto stamp = store_->load_record("stamp");
    // A missing stamp reads as "none". Saves made by this process set loaded_stamp_ to their own
    // stamp, so only another process's saves cause a reload.
    const std::string current = stamp ? std::string(stamp->begin(), stamp->end()) : std::string("none");
    if (current == loaded_stamp_)
        return;
    loaded_stamp_ = current;
    store_->load("flash", programmer_->flash());
    store_->load("user", programmer_->user_area());
    // The RAM record must be exactly 2 + job_block_size + block_size bytes: the mode flag, the
    // job-received flag, the job, then the transfer buffer.
    if (const auto ram = store_->load_record("ram"); ram && ram->size() == 2 + job_block_size + block_size) {
        programmer_->set_mode((*ram)[0] == 1 ? programmer_mode::boot_loader : programmer_mode::application);
        if ((*ram)[1] == 1)
            programmer_->set_job(std::span(*ram).subspan(2, job_block_size));
        programmer_->set_transfer_buffer(std::span(*ram).subspan(2 + job_block_size));
    }
    programmer_->adopt_installed_version();
    // Applied after adopt_installed_version, so a configured version overrides the one found in
    // flash.
    if (version_override_)
        programmer_->set_version(*version_override_);
    if (chip_) {
        store_->load(chip_store_name(), chip_->array());
        // The regs record holds the three status registers followed by the security register
        // bytes. A record shorter than 3 bytes is ignored.
        if (const auto regs = store_->load_record(chip_store_name() + ".regs"); regs && regs->size() >= 3) {
            chip_->restore_registers(std::span(*regs).first<3>());
            chip_->restore_secreg(std::span(*regs).subspan(3));
            // The stored chip has been without power since.
            chip_->power_up();
        }
    }
}

void simulator::save_state(unsigned stores)
{
    // stores is a mask of store_chip, store_flash, store_user and store_ram. Zero, or having no
    // folder, saves nothing.
    if (!store_ || stores == 0)
        return;
    try {
        if ((stores & store_chip) != 0 && chip_) {
            store_->save(chip_store_name(), chip_->array());
            std::vector<std::uint8_t> regs(chip_->registers().begin(), chip_->registers().end());
            regs.insert(regs.end(), chip_->secreg().begin(), chip_->secreg().end());
            store_->save_record(chip_store_name() + ".regs", regs);
        }
        if ((stores & store_flash) != 0)
            store_->save("flash", programmer_->flash());
        if ((stores & store_user) != 0)
            store_->save("user", programmer_->user_area());
        if ((stores & store_ram) != 0) {
            const auto job = programmer_->job().bytes();
            const auto transfer = programmer_->transfer_buffer();
            std::vector<std::uint8_t> ram;
            ram.reserve(2 + job.size() + transfer.size());
            // Same layout as load_state expects: mode flag, job-received flag, job bytes, transfer
            // buffer.
            ram.push_back(programmer_->mode() == programmer_mode::boot_loader ? 1 : 0);
            ram.push_back(programmer_->job_received() ? 1 : 0);
            ram.insert(ram.end(), job.begin(), job.end());
            ram.insert(ram.end(), transfer.begin(), transfer.end());
            store_->save_record("ram", ram);
        }
        // The process id and a save counter make each stamp unique, so other processes sharing the
        // folder see the change.
        loaded_stamp_ = std::to_string(::getpid()) + "-" + std::to_string(++saves_);
        store_->save_record(
            "stamp", std::span(reinterpret_cast<const std::uint8_t*>(loaded_stamp_.data()), loaded_stamp_.size()));
    } catch (const std::exception& e) {
        report(std::string("cannot save state: ") + e.what());
    }
}

}  // namespace vnt::sim
