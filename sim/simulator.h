// The simulated programmer on its USB bus: plugging, handles, the IN packet
// queue with its timing, injected faults, the wire trace and persistence
// around the programmer model. One mutex guards everything.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "sim/chip.h"
#include "sim/claim_lock.h"
#include "sim/fault_plan.h"
#include "sim/programmer.h"
#include "sim/sim_clock.h"
#include "sim/state_store.h"
#include "sim/timing_model.h"
#include "sim/trace_writer.h"

namespace vnt::sim {

// libusb-0.1 results (negative errno values).
inline constexpr int usb_busy = -16;
inline constexpr int usb_no_device = -19;
inline constexpr int usb_invalid = -22;
inline constexpr int usb_pipe = -32;
inline constexpr int usb_overflow = -75;
inline constexpr int usb_timeout = -110;

// The chip in the socket when nothing else is configured.
inline constexpr std::string_view default_chip = "nor:size=8M,id=EF4017,regs=3,cfg=000200,secreg=768";

class simulator {
public:
    using environment = std::function<std::optional<std::string>(std::string_view name)>;
    using connection = std::uint64_t;

    // Starts from the defaults and the given environment (none by default).
    // `number` (1-based) is the programmer's place on the bus: fault rules
    // for another programmer pass it by.
    simulator(std::unique_ptr<sim_clock> clock, std::filesystem::path default_app_dir, const environment& env = {},
              std::uint32_t number = 1);
    ~simulator();
    simulator(const simulator&) = delete;
    simulator& operator=(const simulator&) = delete;

    // Keys: chip, faults, state, trace, version, timing, plugged, storage, app-dir, bad-blocks.
    // False for an unknown key or a bad value; the previous setting stays.
    bool configure(std::string_view key, std::string_view value);
    // Back to defaults, then every VNT561_SIM_* (and VNT561_APP_DIR) variable
    // that is set; false when one of them was bad (it is then ignored).
    bool reset(const environment& env);

    // A bus scan (usb_find_devices); counts toward a pending replug.
    bool scan_bus();
    bool plugged() const;
    std::optional<connection> open();
    void close(connection c);
    int open_handles() const;
    // Claims the programmer's interface for this process (0), or usb_busy
    // while another process sharing the state folder holds it. Every
    // successful claim is released once.
    int claim(connection c);
    void release_claim();
    // Selecting a configuration: 0, or usb_busy while another process has
    // claimed the interface (the kernel refuses to change a configuration
    // whose interface is claimed).
    int select_configuration(connection c);
    // False once the device behind the connection left the bus or restarted.
    bool alive(connection c) const;
    // Changes whenever the programmer leaves the bus, comes back or restarts:
    // each time the bus enumerates it anew.
    connection enumeration() const;

    int bulk_write(connection c, int endpoint, std::span<const std::uint8_t> bytes, int timeout_ms);
    int bulk_read(connection c, int endpoint, std::span<std::uint8_t> buffer, int timeout_ms);
    int control(connection c, int request_type, int request, int value, int index, std::span<std::uint8_t> data,
                int timeout_ms);

    // Chip and wire time the timing model accounted for since the last reset:
    // the least time any host can take for the same transfers.
    double modelled_seconds() const;

    // Direct views for tests.
    chip* socket();
    programmer& device();

private:
    struct queued_packet {
        in_packet packet;
        duration ready_at{};
        std::uint32_t timeouts_left = 0;
        bool late = false;
    };

    bool apply(std::string_view key, std::string_view value);
    bool set_chip(std::string_view text);
    bool set_state_folder(std::string_view folder);
    // "SR1 SR2 SR3" in hex, as the chip holds them now.
    bool set_registers(std::string_view text);
    version_info default_version() const;
    void rebuild_programmer();

    bool connected(connection c) const { return plugged_ && c == generation_; }
    bool transfer_starts();  // false when an unplug fault fires now
    void unplug(std::optional<std::uint32_t> replug_after_scans);
    void plug();
    void enqueue(std::vector<in_packet> packets);
    void apply_reply_faults(in_packet& packet, std::uint32_t& timeouts);
    // Uses up the command's first short-data rule, if any: the byte count a
    // data phase of `size` bytes is cut to.
    std::optional<std::size_t> take_short_data(std::size_t size);
    void wait(duration d);
    void wait_timeout(int timeout_ms);
    void deliver_restart(const in_packet& packet);

    void load_state();
    void save_state(unsigned stores);
    std::string chip_store_name() const;

    mutable std::mutex mutex_;
    const std::uint32_t number_;
    std::unique_ptr<sim_clock> clock_;
    std::filesystem::path default_app_dir_;
    std::filesystem::path app_dir_;
    timing_model timing_;
    std::optional<version_info> version_override_;
    std::uint64_t storage_size_ = 0x10000000;
    std::unique_ptr<chip> chip_;
    std::set<std::uint32_t> bad_blocks_;  // factory bad blocks of an SPI NAND chip
    std::unique_ptr<programmer> programmer_;
    fault_injector faults_;
    std::vector<fault_rule> active_faults_;
    std::uint32_t replies_of_command_ = 0;
    trace_writer trace_;
    std::optional<state_store> store_;
    std::string loaded_stamp_;
    std::uint64_t saves_ = 0;

    bool plugged_ = true;
    bool wp_low_ = false;
    connection generation_ = 1;
    int handles_ = 0;
    int claims_ = 0;
    claim_lock claim_lock_;
    std::optional<std::uint32_t> replug_after_;
    std::deque<queued_packet> queue_;
    duration modelled_{};
};

}  // namespace vnt::sim
