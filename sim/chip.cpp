#include "sim/chip.h"

#include <algorithm>

namespace vnt::sim {

chip::chip(chip_traits traits)
    : traits_(std::move(traits)), array_(traits_.size), registers_(traits_.register_defaults),
      secreg_(traits_.secreg_size, 0xFF)
{
}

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
    for_each_wrapped(addr, out.size(), [&](std::uint64_t at, std::size_t done, std::size_t n) {
        array_.read(at, out.subspan(done, n));
    });
}

void chip::program(std::uint32_t addr, std::span<const std::uint8_t> in)
{
    for_each_wrapped(addr, in.size(), [&](std::uint64_t at, std::size_t done, std::size_t n) {
        if (traits_.is_eeprom())
            array_.write(at, in.subspan(done, n));
        else
            array_.program(at, in.subspan(done, n));
    });
}

void chip::erase() { array_.erase_all(); }

void chip::erase_block(std::uint32_t block)
{
    const std::uint64_t at = std::uint64_t{block} * traits_.block_size;
    array_.fill(at, std::min<std::uint64_t>(at + traits_.block_size, traits_.size), 0xFF);
}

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
    for (std::uint64_t at = 0; at < traits_.size; at += unit) {
        const std::uint64_t end = std::min<std::uint64_t>(at + unit, traits_.size);
        if (array_.find_not(at, end, 0xFF))
            array_.fill(at, end, 0xFF);
    }
}

std::optional<blank_miss> chip::first_non_blank(std::uint32_t begin, std::uint32_t end) const
{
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

void chip::write_registers(std::span<const std::uint8_t, 3> values)
{
    std::copy_n(values.begin(), traits_.registers, registers_.begin());
}

void chip::erase_secreg() { std::fill(secreg_.begin(), secreg_.end(), 0xFF); }

void chip::program_secreg(std::span<const std::uint8_t> in)
{
    const std::size_t n = std::min(in.size(), secreg_.size());
    for (std::size_t i = 0; i < n; ++i)
        secreg_[i] &= in[i];
}

void chip::restore_registers(std::span<const std::uint8_t, 3> values)
{
    std::copy(values.begin(), values.end(), registers_.begin());
}

void chip::restore_secreg(std::span<const std::uint8_t> bytes)
{
    std::copy_n(bytes.begin(), std::min(bytes.size(), secreg_.size()), secreg_.begin());
}

}  // namespace vnt::sim
