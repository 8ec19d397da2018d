/*
 * Simulates the chip's storage and registers on a sparse memory array, following the cell rules of
 * its family. Reads and programs go through for_each_wrapped, which splits an access at the array
 * end and continues at address 0. Flash programming and erases skip the range that protected_part
 * derives from the register layout and the current registers. The register, security register and
 * bad-block state is held in the object and changed directly by the register writes, power_up and
 * restore calls.
 */
#include "sim/chip.h"

#include <algorithm>

namespace vnt::sim {

chip::chip(chip_traits traits)
    : traits_(std::move(traits)),
      array_(traits_.size),
      registers_(traits_.register_defaults),
      secreg_(traits_.secreg_size, 0xFF)
{
}

// Calls fn with the array address, the offset into the caller's buffer and a count for each
// contiguous piece. E.g. size 0x1000, addr 0xFF0, length 0x20 gives (0xFF0, 0, 0x10) then (0,
// 0x10, 0x10). A length longer than the array keeps wrapping.
template <typename Fn>
void chip::for_each_wrapped(std::uint32_t addr, std::size_t length, Fn fn) const
{
    std::size_t done = 0;
    std::uint64_t at = addr % traits_.size;
    while (done < length) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(traits_.size - at, length - done));
        fn(at, done, n);
        done += n;
        at = 0;
    }
}

void chip::read(std::uint32_t addr, std::span<std::uint8_t> out) const
{
    for_each_wrapped(addr, out.size(),
                     [&](std::uint64_t at, std::size_t done, std::size_t n) { array_.read(at, out.subspan(done, n)); });
}

address_range chip::protected_part() const
{
    // An empty range means nothing is protected; this holds for every non-NOR family and for NOR
    // chips without a layout.
    if (traits_.family != chip_family::spi_nor || traits_.protection == nullptr)
        return {};
    return protected_range(*traits_.protection, registers_, traits_.size);
}

void chip::program(std::uint32_t addr, std::span<const std::uint8_t> in)
{
    const auto locked = protected_part();
    for_each_wrapped(addr, in.size(), [&](std::uint64_t at, std::size_t done, std::size_t n) {
        auto part = in.subspan(done, n);
        // EEPROM cells take the bytes as they are, with no protection check.
        if (traits_.is_eeprom()) {
            array_.write(at, part);
            return;
        }
        // Only the bytes outside the protected range change.
        const std::uint64_t end = at + n;
        // Clamping splits the piece around the locked range. E.g. piece 0x000-0x100 with
        // 0x080-0x0C0 locked programs 0x000-0x07F and 0x0C0-0x0FF. A locked range outside the
        // piece clamps to one end, and the whole piece is programmed.
        const std::uint64_t cut_begin = std::clamp<std::uint64_t>(locked.begin, at, end);
        const std::uint64_t cut_end = std::clamp<std::uint64_t>(locked.end, cut_begin, end);
        if (cut_begin > at)
            array_.program(at, part.first(cut_begin - at));
        if (cut_end < end)
            array_.program(cut_end, part.subspan(cut_end - at));
    });
}

// A chip erase with any block protected erases nothing.
void chip::erase()
{
    if (protected_part().empty())
        array_.erase_all();
}

void chip::erase_block(std::uint32_t block)
{
    // Fills one erase block with 0xFF, clipped at the array end; neither bad-block marks nor
    // protection are checked here.
    const std::uint64_t at = std::uint64_t{block} * traits_.block_size;
    array_.fill(at, std::min<std::uint64_t>(at + traits_.block_size, traits_.size), 0xFF);
}

// SPI NOR erases in 4096-byte units, SPI NAND in its erase blocks, and the EEPROM families in
// pages.
std::uint32_t chip::erase_unit() const
{
    switch (traits_.family) {
    case chip_family::spi_nand: return traits_.block_size;
    case chip_family::spi_nor: return 4096;
    default: return traits_.page_size;
    }
}

void chip::erase_non_blank()
{
    const std::uint32_t unit = erase_unit();
    const auto locked = protected_part();
    for (std::uint64_t at = 0; at < traits_.size; at += unit) {
        const std::uint64_t end = std::min<std::uint64_t>(at + unit, traits_.size);
        // A unit that touches the protected range at all is skipped, even if only part of it is
        // locked.
        if (locked.overlaps({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(end)}))
            continue;
        // Only units holding a byte other than 0xFF are filled; blank units cost no write.
        if (array_.find_not(at, end, 0xFF))
            array_.fill(at, end, 0xFF);
    }
}

std::optional<blank_miss> chip::first_non_blank(std::uint32_t begin, std::uint32_t end) const
{
    // The end is clipped to the array size; an empty or reversed range reports no miss.
    end = std::min(end, traits_.size);
    if (begin >= end)
        return std::nullopt;
    const auto at = array_.find_not(begin, end, 0xFF);
    if (!at)
        return std::nullopt;
    std::uint8_t value = 0;
    array_.read(*at, std::span(&value, 1));
    return blank_miss{static_cast<std::uint32_t>(*at), value};
}

void chip::write_registers(std::span<const std::uint8_t, 3> values, bool wp_low)
{
    register_values next = registers_;
    // Only the first traits_.registers values are taken; the others keep their current values.
    std::copy_n(values.begin(), traits_.registers, next.begin());
    if (const auto* layout = traits_.protection; layout != nullptr && traits_.family == chip_family::spi_nor) {
        // The lock is judged from the current registers, not the new values, so the write that
        // sets a lock still takes effect.
        const auto lock = lock_of(*layout, registers_);
        if (lock == register_lock::permanent || lock == register_lock::power_off ||
            (lock == register_lock::wp_pin && wp_low))
            return;
        // One-time bits already set in the current registers are forced back to 1 in the new
        // values.
        for (const auto& b : layout->bits)
            if (b.one_time && bit_set(registers_, b))
                next[b.reg] |= static_cast<std::uint8_t>(1u << b.bit);
    }
    registers_ = next;
}

void chip::protect_whole_chip()
{
    if (traits_.protection != nullptr)
        registers_ = whole_chip_values(*traits_.protection, registers_);
}

void chip::power_up()
{
    const auto* layout = traits_.protection;
    // Only a lock that lasts until power-off is released; any other lock state is left as it is.
    if (layout == nullptr || lock_of(*layout, registers_) != register_lock::power_off)
        return;
    for (const auto& b : layout->bits)
        if (b.role == protect_role::power_lock || b.role == protect_role::srp1)
            registers_[b.reg] &= static_cast<std::uint8_t>(~(1u << b.bit));
}

void chip::erase_secreg() { std::fill(secreg_.begin(), secreg_.end(), 0xFF); }

void chip::program_secreg(std::span<const std::uint8_t> in)
{
    // Programming only clears bits, by AND as on flash cells; input bytes beyond the register size
    // are dropped.
    const std::size_t n = std::min(in.size(), secreg_.size());
    for (std::size_t i = 0; i < n; ++i)
        secreg_[i] &= in[i];
}

void chip::restore_registers(std::span<const std::uint8_t, 3> values)
{
    // Replaces the registers directly, bypassing locks and one-time bits.
    std::copy(values.begin(), values.end(), registers_.begin());
}

void chip::restore_secreg(std::span<const std::uint8_t> bytes)
{
    // Copies without the AND of programming; bytes past a shorter input keep their values.
    std::copy_n(bytes.begin(), std::min(bytes.size(), secreg_.size()), secreg_.begin());
}

}  // namespace vnt::sim
