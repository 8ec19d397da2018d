// The programmer: takes the host's OUT transfers (64-byte headers and data
// phases), carries out each command on its own memory and on the chip in
// the socket, and produces the IN packets the host will read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "sim/chip.h"
#include "sim/job_block.h"
#include "sim/protocol.h"
#include "sim/sparse_memory.h"
#include "sim/timing_model.h"

namespace vnt::sim {

enum class programmer_mode : std::uint8_t { application, boot_loader };

struct in_packet {
    std::vector<std::uint8_t> bytes;
    duration work{};  // programmer time before the packet is ready
    // Tag the firmware sends instead when the host has already given up on
    // the first reply window (blank check of a chip that is not blank).
    std::optional<tag_bytes> tag_if_late;
    bool data = false;    // a data phase, not a reply
    bool result = false;  // the last reply of its command
    std::optional<programmer_mode> restart_into;
};

// What the socket looks like beyond the chip itself (set by injected faults).
struct socket_conditions {
    bool no_chip = false;
    std::optional<std::uint32_t> id;  // ID the chip answers instead of its own
    std::uint8_t open_pins = 0;       // bit i set: pin i + 1 has no contact
    struct flip {
        std::uint32_t address;
        std::uint8_t mask;
    };
    std::vector<flip> flips;  // read-back bytes XORed with the mask
    struct random_flips {
        double rate;                        // chance that a byte read gets one bit flipped
        std::optional<std::uint64_t> seed;  // nothing: a new sequence every time
    };
    std::optional<random_flips> random;
    struct ecc_error {
        std::uint32_t page;  // NAND page of the chip
        std::uint32_t bits;  // bit errors in it
    };
    std::vector<ecc_error> ecc_errors;
};

struct version_info {
    char edition = 'H';
    std::array<std::uint8_t, 3> digits{1, 0, 0};  // hundreds, tens, units
    std::array<std::uint32_t, 2> storage{0x08000000, 0x08000000};
};

// Which stores a transfer changed, for persistence.
enum store_flags : unsigned {
    store_chip = 1,
    store_flash = 2,
    store_user = 4,
    store_ram = 8,  // job block, transfer buffer, mode, version
};

class programmer {
public:
    programmer(const timing_model& timing, version_info version);

    void insert_chip(chip* socket) { chip_ = socket; }
    void set_conditions(socket_conditions conditions);
    // The level of the socket's /WP pin (high unless set low).
    void set_wp_low(bool low) { wp_low_ = low; }
    // The chip is out of the socket for the command that starts now (a
    // scheduled no-chip fault), back in for the next one.
    void set_chip_out(bool out) { chip_out_ = out; }

    struct outcome {
        std::vector<in_packet> packets;
        std::optional<command> header;  // set when the transfer was a command header
        unsigned changed = 0;
        std::vector<std::string> notes;  // what the chip did that the wire does not show (trace lines)
    };
    outcome receive(std::span<const std::uint8_t> bytes);
    bool expects_data() const { return pending_.has_value(); }
    // The host's data phase fell short: the command is dropped.
    void abandon() { pending_.reset(); }
    // Power-on: RAM is lost, an installed core image sets the version.
    void restart(programmer_mode mode);
    // A core image in the core area (version digits at their offset) sets the version.
    void adopt_installed_version();
    void set_mode(programmer_mode mode) { mode_ = mode; }

    programmer_mode mode() const { return mode_; }
    const version_info& version() const { return version_; }
    void set_version(const version_info& v) { version_ = v; }
    bool chip_open() const { return chip_open_; }
    const job_block& job() const { return job_; }
    bool job_received() const { return job_received_; }
    void set_job(std::span<const std::uint8_t> bytes);
    std::span<const std::uint8_t> transfer_buffer() const { return transfer_; }
    void set_transfer_buffer(std::span<const std::uint8_t> bytes);
    sparse_memory& flash() { return flash_; }
    sparse_memory& user_area() { return user_; }
    const sparse_memory& user_area() const { return user_; }
    std::uint64_t storage_size() const { return user_.size(); }

    // The 64-byte version reply.
    std::array<std::uint8_t, packet_size> version_reply() const;

private:
    using header_view = std::span<const std::uint8_t, packet_size>;
    struct pending_phase {
        command what;
        std::array<std::uint8_t, packet_size> header;
        std::size_t size;
    };

    void on_header(header_view header, outcome& out);
    void on_data(const pending_phase& phase, std::span<const std::uint8_t> bytes, outcome& out);
    void on_chip_command(command c, header_view header, outcome& out);
    void on_area_command(command c, header_view header, outcome& out);
    void expect_data(command c, header_view header, std::size_t size);

    // Chip access through the socket conditions.
    chip* present_chip() const;
    std::uint32_t chip_limit() const;
    std::uint8_t pin_map() const;
    std::uint32_t reported_id(command c) const;
    void read_chip_block(std::uint32_t start, std::uint32_t end, outcome& out);
    void program_chip_block(std::uint32_t start, std::uint32_t end, outcome& out);

    // The cells as the programmer reaches them (sim/programmer_cells.cpp):
    // an SPI NAND job places image blocks on good blocks and reads through
    // the on-chip ECC. False when the programmer refuses the command.
    bool places_nand_blocks(const chip& socket) const;
    bool read_cells(const chip& socket, std::uint32_t start, std::span<std::uint8_t> bytes, outcome& out);
    bool program_cells(chip& socket, std::uint32_t start, std::span<const std::uint8_t> bytes);
    bool erase_cells(chip& socket, bool non_blank_only, outcome& out);
    bool apply_ecc(const chip& socket, std::uint32_t chip_at, std::span<std::uint8_t> bytes, outcome& out) const;
    void flip_random_bits(std::span<std::uint8_t> bytes);

    bool flash_range(std::uint32_t start, std::uint32_t end) const;
    std::optional<std::string> installed_app_name() const;

    const timing_model& timing_;
    version_info version_;
    chip* chip_ = nullptr;
    socket_conditions conditions_;
    std::mt19937_64 flip_random_;
    bool wp_low_ = false;
    bool chip_out_ = false;
    programmer_mode mode_ = programmer_mode::application;
    bool chip_open_ = false;
    job_block job_;
    bool job_received_ = false;
    std::array<std::uint8_t, block_size> transfer_{};
    sparse_memory flash_;
    sparse_memory user_;
    std::optional<pending_phase> pending_;
};

// Reply packets.
in_packet reply(const tag_bytes& tag, duration work = {});

}  // namespace vnt::sim
