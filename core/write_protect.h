// Block write protection of serial flash chips, one entry per register
// layout (the layout names of the register description files): which
// status-register bits protect what, which bits lock the registers, and
// the range a set of register values protects. The simulator, the engine
// and the register editor all read this one table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/db_records.h"
#include "core/wusb.h"

namespace vnt {

using register_values = std::array<std::uint8_t, 3>;

enum class protect_role : std::uint8_t {
    bp,          // block-protect value bits, listed BP0 first
    tb,          // protected part at the bottom instead of the top
    sec,         // 4 KiB sectors instead of fractions of the chip
    cmp,         // complement: the rest of the chip is protected instead
    wps,         // individual block locks (no command of ours reads them): whole chip
    srp,         // registers locked while /WP is low
    srp1,        // with srp: locked for good; alone: locked until power-off
    power_lock,  // registers locked until power-off (SRL, FREEZE)
};

struct protect_bit {
    std::string_view name;  // as the datasheet and the register file name it
    std::uint8_t reg;       // 0 = register 1
    std::uint8_t bit;
    protect_role role;
    bool one_time = false;  // once written 1 it stays 1
};

// How the block-protect value n (BP bits as a number) maps to a range.
enum class protect_formula : std::uint8_t {
    // No range semantics known: any set protect bit protects the whole chip.
    whole_chip,
    // n protects 2^(n-1) / 2^shift of the chip, but 2^(n-1) * min_part at
    // least (small chips); SEC makes it 4 KiB * 2^(n-1), at most 32 KiB.
    fraction,
    // n protects 2^(n-1) blocks of 64 KiB.
    blocks_64k,
};

struct protect_layout {
    std::string_view name;
    protect_formula formula;
    std::uint8_t shift;  // fraction: n = 1 protects 1/2^shift
    std::span<const protect_bit> bits;
    std::uint32_t min_part = 0;  // fraction: what n = 1 protects at least

    bool has_protection() const;
};

// End exclusive; empty when begin == end.
struct address_range {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;

    bool empty() const { return begin >= end; }
    bool overlaps(const address_range& other) const;
};

enum class register_lock : std::uint8_t {
    none,
    wp_pin,     // SRP set: the chip takes no register write while /WP is low
    power_off,  // locked until the chip loses power
    permanent,  // locked for good
};

// The table, and the entry of one layout (nullptr: unknown layout).
std::span<const protect_layout> protect_layouts();
const protect_layout* find_protect_layout(std::string_view name);
// The layout named by a register description file name ("W25Q_JV3.cfg").
const protect_layout* protect_layout_of_file(std::string_view file_name);
// The layout of a device record's register file; nullptr when the record
// names none that the table knows.
const protect_layout* protect_layout_of(const device_def& record);

bool bit_set(const register_values& values, const protect_bit& bit);

address_range protected_range(const protect_layout& layout, const register_values& values, std::uint32_t chip_size);
register_lock lock_of(const protect_layout& layout, const register_values& values);

// The values with the BP, CMP and WPS bits cleared: nothing protected.
register_values unprotected_values(const protect_layout& layout, const register_values& values);
// The values that protect the whole chip (every BP bit set, complement off).
register_values whole_chip_values(const protect_layout& layout, const register_values& values);

// "BP0=1, BP2=1": the set bits of the protecting roles (BP, TB, SEC, CMP, WPS).
std::string set_protect_bits(const protect_layout& layout, const register_values& values);
// The set lock bits: "SRP0=1, SRL=1".
std::string set_lock_bits(const protect_layout& layout, const register_values& values);

// In words: "upper 1/8 protected: 700000-7FFFFF", "no block protected".
std::string protection_words(const protect_layout& layout, const register_values& values, std::uint32_t chip_size,
                             bool chinese);

// The same for the register values of a job block (bytes 80-82) on the
// record's chip; empty when the table knows no layout for the record.
std::string job_protection_words(const device_def& record, const wusb_def& job);

}  // namespace vnt
