// The protect bits of every register layout, from the makers' datasheets.
// Layouts whose block-protect table we do not model protect the whole chip
// as soon as a protect bit is set, which errs on the safe side.
#include "core/write_protect.h"

#include <algorithm>

namespace vnt {

namespace {

using r = protect_role;

// The block-protect bits of register 1 at bits 4..2 (BP2 BP1 BP0).
#define VNT_BP3_AT_2 \
    {"BP0", 0, 2, r::bp}, {"BP1", 0, 3, r::bp}, { "BP2", 0, 4, r::bp }
// Adds BP3 at register-1 bit 5, making the BP value 0..15.
#define VNT_BP4_AT_2 \
    VNT_BP3_AT_2, { "BP3", 0, 5, r::bp }

// BP bits must be listed BP0 first, since bp_of weights them in list order; other bits may come in
// any order.
constexpr protect_bit w25x[] = {VNT_BP3_AT_2, {"TB", 0, 5, r::tb}, {"SRP", 0, 7, r::srp}};

// Index 1 is register 2: CMP at its bit 6, SRP1 at its bit 0.
constexpr protect_bit w25q_srp1[] = {VNT_BP3_AT_2,           {"TB", 0, 5, r::tb},   {"SEC", 0, 6, r::sec},
                                     {"SRP0", 0, 7, r::srp}, {"CMP", 1, 6, r::cmp}, {"SRP1", 1, 0, r::srp1}};
// WPS sits at bit 2 of register 3, index 2.
constexpr protect_bit w25q_srp1_wps[] = {VNT_BP3_AT_2,           {"TB", 0, 5, r::tb},   {"SEC", 0, 6, r::sec},
                                         {"SRP0", 0, 7, r::srp}, {"CMP", 1, 6, r::cmp}, {"SRP1", 1, 0, r::srp1},
                                         {"WPS", 2, 2, r::wps}};
// As w25q_srp1, but register-2 bit 0 is SRL, a power-off lock, instead of SRP1.
constexpr protect_bit w25q_srl[] = {VNT_BP3_AT_2,           {"TB", 0, 5, r::tb},   {"SEC", 0, 6, r::sec},
                                    {"SRP0", 0, 7, r::srp}, {"CMP", 1, 6, r::cmp}, {"SRL", 1, 0, r::power_lock}};
constexpr protect_bit w25q_srl_wps[] = {VNT_BP3_AT_2,           {"TB", 0, 5, r::tb},   {"SEC", 0, 6, r::sec},
                                        {"SRP0", 0, 7, r::srp}, {"CMP", 1, 6, r::cmp}, {"SRL", 1, 0, r::power_lock},
                                        {"WPS", 2, 2, r::wps}};

// With four BP bits TB moves to bit 6, and these lists have no SEC bit.
constexpr protect_bit w25q4b_srp1[] = {
    VNT_BP4_AT_2, {"TB", 0, 6, r::tb}, {"SRP0", 0, 7, r::srp}, {"CMP", 1, 6, r::cmp}, {"SRP1", 1, 0, r::srp1}};
constexpr protect_bit w25q4b_srp1_wps[] = {VNT_BP4_AT_2,          {"TB", 0, 6, r::tb},     {"SRP0", 0, 7, r::srp},
                                           {"CMP", 1, 6, r::cmp}, {"SRP1", 1, 0, r::srp1}, {"WPS", 2, 2, r::wps}};
constexpr protect_bit w25q4b_srl[] = {
    VNT_BP4_AT_2, {"TB", 0, 6, r::tb}, {"SRP0", 0, 7, r::srp}, {"CMP", 1, 6, r::cmp}, {"SRL", 1, 0, r::power_lock}};
constexpr protect_bit w25q4b_srl_wps[] = {VNT_BP4_AT_2,          {"TB", 0, 6, r::tb},          {"SRP0", 0, 7, r::srp},
                                          {"CMP", 1, 6, r::cmp}, {"SRL", 1, 0, r::power_lock}, {"WPS", 2, 2, r::wps}};

// Four BP bits and SRWD only; MX25_SR and MX25_SRQ both use it.
constexpr protect_bit mx25[] = {VNT_BP4_AT_2, {"SRWD", 0, 7, r::srp}};
// The configuration register's TB is one-time programmable.
constexpr protect_bit mx25_cr[] = {VNT_BP4_AT_2, {"SRWD", 0, 7, r::srp}, {"TB", 1, 3, r::tb, true}};

// BP4 and BP3 stand for SEC and TB.
constexpr protect_bit gd25_sr1[] = {VNT_BP3_AT_2, {"BP3", 0, 5, r::tb}, {"BP4", 0, 6, r::sec}, {"SRP0", 0, 7, r::srp}};
// Bit 5 (BP3) acts as TB and bit 6 (BP4) as SEC, so the BP value has three bits, 0..7.
constexpr protect_bit gd25_sr2[] = {VNT_BP3_AT_2,           {"BP3", 0, 5, r::tb},  {"BP4", 0, 6, r::sec},
                                    {"SRP0", 0, 7, r::srp}, {"CMP", 1, 6, r::cmp}, {"SRP1", 1, 0, r::srp1}};

// BP3 sits at bit 6, past TB at bit 5; as the fourth BP bit listed it still weighs 8.
constexpr protect_bit n25q[] = {VNT_BP3_AT_2, {"BP3", 0, 6, r::bp}, {"TB", 0, 5, r::tb}, {"SRWD", 0, 7, r::srp}};

// TBPROT is one-time programmable; FREEZE locks the protection until power-off.
constexpr protect_bit s25fl_s[] = {
    VNT_BP3_AT_2, {"SRWD", 0, 7, r::srp}, {"TBPROT", 1, 5, r::tb, true}, {"FREEZE", 1, 0, r::power_lock}};

// Used with the whole_chip formula: any nonzero BP value protects the whole chip.
constexpr protect_bit en25qh[] = {VNT_BP4_AT_2, {"SRP", 0, 7, r::srp}};
constexpr protect_bit w35t[] = {VNT_BP4_AT_2, {"TB", 0, 6, r::tb}, {"SRP", 0, 7, r::srp}};

// Two BP bits, so n runs 0..3 and 3 is the whole chip; with shift 2, n = 1 is a quarter and n = 2
// a half.
constexpr protect_bit m25p_2bp[] = {{"BP0", 0, 2, r::bp}, {"BP1", 0, 3, r::bp}, {"SRWD", 0, 7, r::srp}};
constexpr protect_bit m25p_3bp[] = {VNT_BP3_AT_2, {"SRWD", 0, 7, r::srp}};
constexpr protect_bit m25px[] = {VNT_BP3_AT_2, {"TB", 0, 5, r::tb}, {"SRWD", 0, 7, r::srp}};

// SPI NAND: the protection register (A0h) is register 3.
constexpr protect_bit w25n[] = {{"BP0", 2, 3, r::bp},   {"BP1", 2, 4, r::bp}, {"BP2", 2, 5, r::bp},
                                {"BP3", 2, 6, r::bp},   {"TB", 2, 2, r::tb},  {"SRP0", 2, 7, r::srp},
                                {"SRP1", 2, 0, r::srp1}};
// Every bit of this layout is in register 3; INV takes the TB role.
constexpr protect_bit mx35_nand[] = {{"BP0", 2, 3, r::bp},       {"BP1", 2, 4, r::bp},  {"BP2", 2, 5, r::bp},
                                     {"INV", 2, 2, r::tb},       {"CMP", 2, 1, r::cmp}, {"BPRWD", 2, 7, r::srp},
                                     {"SP", 2, 0, r::power_lock}};

#undef VNT_BP4_AT_2
#undef VNT_BP3_AT_2

using f = protect_formula;
constexpr std::uint32_t k64 = 65536;  // Winbond-style tables never protect less than one 64 KiB block

// find_protect_layout returns the first entry whose name matches exactly. blocks_64k and
// whole_chip entries leave shift 0 and min_part 0, which those formulas do not read; M25P_2BP
// leaves min_part 0, so no minimum applies.
constexpr protect_layout table[] = {
    {"W25X", f::fraction, 6, w25x, k64},
    {"W25Q_SR2", f::fraction, 6, w25q_srp1, k64},
    {"W25Q_FV3", f::fraction, 6, w25q_srp1_wps, k64},
    {"W25Q_JV2", f::fraction, 6, w25q_srl, k64},
    {"W25Q_JV3", f::fraction, 6, w25q_srl_wps, k64},
    {"W25Q_FV4B", f::blocks_64k, 0, w25q4b_srp1},
    {"W25Q_FV4B3", f::blocks_64k, 0, w25q4b_srp1_wps},
    {"W25Q_JV4B", f::blocks_64k, 0, w25q4b_srl},
    {"W25Q_JW4B3", f::blocks_64k, 0, w25q4b_srl_wps},
    {"MX25_SR", f::blocks_64k, 0, mx25},
    {"MX25_SRQ", f::blocks_64k, 0, mx25},
    {"MX25_CR", f::blocks_64k, 0, mx25_cr},
    {"GD25_SR1", f::fraction, 6, gd25_sr1, k64},
    {"GD25_SR2", f::fraction, 6, gd25_sr2, k64},
    {"N25Q", f::blocks_64k, 0, n25q},
    {"S25FL_S", f::fraction, 6, s25fl_s, k64},
    {"EN25QH", f::whole_chip, 0, en25qh},
    {"W35T_SR1", f::blocks_64k, 0, w35t},
    {"M25P_2BP", f::fraction, 2, m25p_2bp},
    {"M25P_3BP", f::blocks_64k, 0, m25p_3bp},
    {"M25PX", f::blocks_64k, 0, m25px},
    {"W25N", f::whole_chip, 0, w25n},
    {"MX35_NAND", f::whole_chip, 0, mx35_nand},
};

}  // namespace

// The span covers the static table, so callers may keep it.
std::span<const protect_layout> protect_layouts() { return table; }

const protect_layout* find_protect_layout(std::string_view name)
{
    const auto* it =
        std::find_if(std::begin(table), std::end(table), [&](const protect_layout& l) { return l.name == name; });
    return it == std::end(table) ? nullptr : it;
}

// Cuts the name at its first NUL, then takes the text before the last ".cfg": a padded
// "W25Q_JV3.cfg" field gives W25Q_JV3, and a name with no ".cfg" gives nullptr without searching.
const protect_layout* protect_layout_of_file(std::string_view file_name)
{
    const auto name = file_name.substr(0, file_name.find('\0'));
    const auto dot = name.rfind(".cfg");
    return dot == std::string_view::npos ? nullptr : find_protect_layout(name.substr(0, dot));
}

const protect_layout* protect_layout_of(const device_def& record)
{
    // The record's register file field is read as raw bytes and resolved like a file name.
    const auto file = record.config_file();
    return protect_layout_of_file(std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
}

}  // namespace vnt
