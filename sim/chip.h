// The chip in the socket: main array, status/configuration registers,
// security registers and unique ID, with the cell semantics of its family.
// Flash (SPI NOR and NAND) cells can only be cleared by programming and set
// again by erasing; EEPROM cells take whatever is written. An SPI NOR chip
// with a known register layout ignores erase and program of the blocks its
// status registers protect, as the real parts do.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "sim/chip_traits.h"
#include "sim/sparse_memory.h"

namespace vnt::sim {

struct blank_miss {
    std::uint32_t address;
    std::uint8_t value;
};

class chip {
public:
    explicit chip(chip_traits traits);

    const chip_traits& traits() const { return traits_; }

    // Addresses wrap at the end of the array, as a continuous read or a
    // page write does on the real parts.
    void read(std::uint32_t addr, std::span<std::uint8_t> out) const;
    void program(std::uint32_t addr, std::span<const std::uint8_t> in);
    void erase();
    // Erases only the erase units that hold something; the result equals erase().
    void erase_non_blank();
    std::optional<blank_miss> first_non_blank(std::uint32_t begin, std::uint32_t end) const;

    const std::array<std::uint8_t, 3>& registers() const { return registers_; }
    // A register write as the chip takes it: ignored while the registers are
    // locked (for good, until power-off, or by their protect bit with /WP
    // low); one-time bits once set stay set.
    void write_registers(std::span<const std::uint8_t, 3> values, bool wp_low = false);
    // Sets every block-protect bit: nothing can be erased or programmed.
    void protect_whole_chip();
    // A power cycle: the locks that last until power-off are released.
    void power_up();

    std::span<const std::uint8_t> secreg() const { return secreg_; }
    void erase_secreg();
    void program_secreg(std::span<const std::uint8_t> in);

    // SPI NAND blocks whose first spare byte holds the factory bad-block
    // marker (00h). The spare area is not kept otherwise: no command of the
    // protocol reads it, only the programmer's own scan of the markers.
    const std::set<std::uint32_t>& bad_blocks() const { return bad_blocks_; }
    void set_bad_blocks(std::set<std::uint32_t> blocks) { bad_blocks_ = std::move(blocks); }
    bool is_bad(std::uint32_t block) const { return bad_blocks_.contains(block); }
    void erase_block(std::uint32_t block);

    sparse_memory& array() { return array_; }
    const sparse_memory& array() const { return array_; }
    void restore_registers(std::span<const std::uint8_t, 3> values);
    void restore_secreg(std::span<const std::uint8_t> bytes);

private:
    template <typename Fn>
    void for_each_wrapped(std::uint32_t addr, std::size_t length, Fn fn) const;
    std::uint32_t erase_unit() const;
    address_range protected_part() const;

    chip_traits traits_;
    sparse_memory array_;
    std::array<std::uint8_t, 3> registers_{};
    std::vector<std::uint8_t> secreg_;
    std::set<std::uint32_t> bad_blocks_;
};

}  // namespace vnt::sim
