/*
 * Turns three status-register bytes into the address range they write-protect, using a
 * protect_layout that lists each bit's register, position and role. bp_of reads the BP bits as a
 * number, part_size turns it into a size through the layout's formula, and protected_range places
 * that part at the top or bottom, complements it for CMP and widens it to the whole chip for WPS.
 * The same bit lists drive clearing or setting protection, lock classification, naming the set
 * bits, and the English or Chinese range text.
 */
#include "core/write_protect.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace vnt {

namespace {

constexpr std::uint32_t sector = 4096;
constexpr std::uint32_t block_64k = 65536;

// The roles that shape the protected range; the lock roles srp, srp1 and power_lock give false.
bool protecting(protect_role role)
{
    return role == protect_role::bp || role == protect_role::tb || role == protect_role::sec ||
           role == protect_role::cmp || role == protect_role::wps;
}

bool any_set(const protect_layout& layout, const register_values& values, protect_role role)
{
    return std::any_of(layout.bits.begin(), layout.bits.end(),
                       [&](const protect_bit& b) { return b.role == role && bit_set(values, b); });
}

// The BP bits as a number and the largest number they can hold.
struct bp_value {
    std::uint32_t n = 0;
    std::uint32_t all = 0;
};

// The first listed BP bit weighs 1 and each later one doubles, whatever its register position;
// three BP bits give all = 7, and 0x10 on register-1 bit 4 reads as n = 4.
bp_value bp_of(const protect_layout& layout, const register_values& values)
{
    bp_value v;
    std::uint32_t weight = 1;
    for (const auto& b : layout.bits) {
        if (b.role != protect_role::bp)
            continue;
        if (bit_set(values, b))
            v.n |= weight;
        v.all |= weight;
        weight <<= 1;
    }
    return v;
}

// The size of the part the BP value protects, before TB and CMP.
std::uint64_t part_size(const protect_layout& layout, const register_values& values, std::uint32_t chip_size)
{
    const auto bp = bp_of(layout, values);
    if (bp.n == 0)
        return 0;
    // Every BP bit set always means the whole chip, and a whole_chip layout protects it for any
    // nonzero n.
    if (bp.n == bp.all || layout.formula == protect_formula::whole_chip)
        return chip_size;
    // 2^(n-1) in 64 bits with the exponent capped at 40, so the shift and later products stay in
    // range before being capped.
    const std::uint64_t doubling = std::uint64_t{1} << std::min<std::uint32_t>(bp.n - 1, 40);
    switch (layout.formula) {
    case protect_formula::fraction:
        if (any_set(layout, values, protect_role::sec))
            return std::min<std::uint64_t>(sector * doubling, 8 * sector);
        return std::min<std::uint64_t>(
            std::max<std::uint64_t>(std::uint64_t{chip_size} >> layout.shift, layout.min_part) * doubling, chip_size);
    case protect_formula::blocks_64k: return std::min<std::uint64_t>(block_64k * doubling, chip_size);
    case protect_formula::whole_chip: break;
    }
    return chip_size;
}

std::string bits_of(const protect_layout& layout, const register_values& values, bool (*wanted)(protect_role))
{
    std::string text;
    // Names follow the layout's list order, joined by ", " as NAME=1; an empty string means no
    // wanted bit is set.
    for (const auto& b : layout.bits)
        if (wanted(b.role) && bit_set(values, b))
            text += (text.empty() ? "" : ", ") + std::string(b.name) + "=1";
    return text;
}

std::string hex_address(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", value);
    return text;
}

// "1/8", "63/64", or "4 KiB" for a part smaller than 1/128 of the chip.
std::string size_words(std::uint64_t size, std::uint32_t chip_size)
{
    // Parts below 1/128 of the chip are named in KiB, such as 4 KiB of 8 MiB; 64 KiB of 8 MiB is
    // exactly 1/128 and stays a fraction.
    if (size * 128 < chip_size)
        return std::to_string(size / 1024) + " KiB";
    // The fraction is reduced by the gcd: 8 MiB minus 128 KiB over 8 MiB gives 63/64.
    const std::uint64_t g = std::gcd(size, std::uint64_t{chip_size});
    return std::to_string(size / g) + "/" + std::to_string(chip_size / g);
}

}  // namespace

bool protect_layout::has_protection() const
{
    return std::any_of(bits.begin(), bits.end(), [](const protect_bit& b) { return protecting(b.role); });
}

bool address_range::overlaps(const address_range& other) const
{
    // Half-open ranges overlap when each starts before the other ends; an empty range overlaps
    // nothing.
    return !empty() && !other.empty() && begin < other.end && other.begin < end;
}

bool bit_set(const register_values& values, const protect_bit& bit) { return (values[bit.reg] >> bit.bit & 1) != 0; }

address_range protected_range(const protect_layout& layout, const register_values& values, std::uint32_t chip_size)
{
    if (any_set(layout, values, protect_role::wps))
        return {0, chip_size};
    const auto size = static_cast<std::uint32_t>(part_size(layout, values, chip_size));
    const bool bottom = any_set(layout, values, protect_role::tb);
    // With size 0 the top part is {chip_size, chip_size}, empty, which CMP below turns into the
    // whole chip.
    address_range part = bottom ? address_range{0, size} : address_range{chip_size - size, chip_size};
    if (!any_set(layout, values, protect_role::cmp))
        return part;
    if (layout.formula == protect_formula::whole_chip)
        return {0, chip_size};
    // The complement of a top part is the bottom rest and vice versa: n = 1 with CMP on W25Q_JV3
    // at 8 MiB gives 000000-7DFFFF, while a full part leaves nothing.
    return bottom ? address_range{size, chip_size} : address_range{0, chip_size - size};
}

// From the strongest lock down: SRP with SRP1 is permanent, SRP1 alone or a power_lock bit is
// power_off even when SRP is also set, and SRP alone is wp_pin.
register_lock lock_of(const protect_layout& layout, const register_values& values)
{
    const bool srp = any_set(layout, values, protect_role::srp);
    const bool srp1 = any_set(layout, values, protect_role::srp1);
    if (srp && srp1)
        return register_lock::permanent;
    if (srp1 || any_set(layout, values, protect_role::power_lock))
        return register_lock::power_off;
    return srp ? register_lock::wp_pin : register_lock::none;
}

register_values unprotected_values(const protect_layout& layout, const register_values& values)
{
    register_values cleared = values;
    // One-time bits stay set, as they cannot go back to 0; TB and SEC are not touched.
    for (const auto& b : layout.bits)
        if ((b.role == protect_role::bp || b.role == protect_role::cmp || b.role == protect_role::wps) && !b.one_time)
            cleared[b.reg] &= static_cast<std::uint8_t>(~(1u << b.bit));
    return cleared;
}

register_values whole_chip_values(const protect_layout& layout, const register_values& values)
{
    register_values all = values;
    // All BP bits set make n its maximum, which protects the whole chip whatever TB or SEC say;
    // CMP is cleared so it cannot invert that into nothing. WPS bits are left as they are.
    for (const auto& b : layout.bits) {
        if (b.role == protect_role::bp)
            all[b.reg] |= static_cast<std::uint8_t>(1u << b.bit);
        else if (b.role == protect_role::cmp)
            all[b.reg] &= static_cast<std::uint8_t>(~(1u << b.bit));
    }
    return all;
}

std::string set_protect_bits(const protect_layout& layout, const register_values& values)
{
    return bits_of(layout, values, protecting);
}

std::string set_lock_bits(const protect_layout& layout, const register_values& values)
{
    return bits_of(layout, values, [](protect_role role) { return !protecting(role); });
}

std::string protection_words(const protect_layout& layout, const register_values& values, std::uint32_t chip_size,
                             bool chinese)
{
    const auto range = protected_range(layout, values, chip_size);
    // Empty ranges return before any address is formatted, since end - 1 would wrap for end 0.
    if (range.empty())
        return chinese ? "没有块受保护" : "no block protected";
    const std::string span = hex_address(range.begin) + "-" + hex_address(range.end - 1);
    if (range.begin == 0 && range.end == chip_size)
        return (chinese ? "整个芯片受保护: " : "whole chip protected: ") + span;
    const std::string part = size_words(range.end - range.begin, chip_size);
    // A part starting at 0 that is not the whole chip reads as lower, any other as upper.
    if (range.begin == 0)
        return (chinese ? "下部 " + part + " 受保护: " : "lower " + part + " protected: ") + span;
    return (chinese ? "上部 " + part + " 受保护: " : "upper " + part + " protected: ") + span;
}

std::string job_protection_words(const device_def& record, const wusb_def& job)
{
    const auto* layout = protect_layout_of(record);
    if (layout == nullptr)
        return {};
    const auto cfg = job.cfg_bytes();
    return protection_words(*layout, {cfg[0], cfg[1], cfg[2]}, job.chip_size(), job.chinese());
}

}  // namespace vnt
