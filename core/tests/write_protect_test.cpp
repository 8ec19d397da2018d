/*
 * Table-driven tests check the write-protect model against register values with known datasheet
 * ranges, check that every layout can be protected wholly and cleared again, that clearing keeps
 * one-time and unrelated bits, how lock bits are classified, and how a layout is found from a
 * padded file name.
 */
#include "core/write_protect.h"

#include <gtest/gtest.h>

namespace vnt {
namespace {

// 8 MiB is 0x800000 bytes, so its last address is 7FFFFF.
constexpr std::uint32_t mib8 = 8u << 20;

// Looks a layout up by name and records a test failure naming it when the table has none.
const protect_layout& layout(std::string_view name)
{
    const auto* found = find_protect_layout(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

TEST(WriteProtect, RegisterValuesGiveTheDatasheetRanges)
{
    struct range_case {
        std::string_view layout;
        std::uint32_t chip_size;
        register_values values;
        std::string_view words;
    };
    // W25Q_JV3 has three BP bits at register-1 bits 2..4 and shift 6: on 8 MiB, n = 1 (0x04)
    // protects 8 MiB >> 6 = 128 KiB, 1/64, and each step doubles it, so 0x10 (n = 4) gives 1 MiB,
    // 1/8. 0x1C sets every BP bit, which means the whole chip. On the 2 MiB W25Q_JV2, 2 MiB >> 6
    // is 32 KiB, raised to the 64 KiB minimum, 1/32. MX25_CR's 64 KiB is exactly 1/128 of 8 MiB,
    // so it stays a fraction.
    const range_case cases[] = {
        {"W25Q_JV3", mib8, {0x00, 0x02, 0x60}, "no block protected"},
        {"W25Q_JV3", mib8, {0x04, 0x02, 0x60}, "upper 1/64 protected: 7E0000-7FFFFF"},
        {"W25Q_JV3", mib8, {0x10, 0x02, 0x60}, "upper 1/8 protected: 700000-7FFFFF"},
        {"W25Q_JV3", mib8, {0x1C, 0x02, 0x60}, "whole chip protected: 000000-7FFFFF"},
        {"W25Q_JV3", mib8, {0x24, 0x02, 0x60}, "lower 1/64 protected: 000000-01FFFF"},
        {"W25Q_JV3", mib8, {0x44, 0x02, 0x60}, "upper 4 KiB protected: 7FF000-7FFFFF"},
        {"W25Q_JV3", mib8, {0x54, 0x02, 0x60}, "upper 32 KiB protected: 7F8000-7FFFFF"},
        {"W25Q_JV3", mib8, {0x64, 0x02, 0x60}, "lower 4 KiB protected: 000000-000FFF"},
        {"W25Q_JV3", mib8, {0x04, 0x42, 0x60}, "lower 63/64 protected: 000000-7DFFFF"},  // CMP
        {"W25Q_JV3", mib8, {0x00, 0x42, 0x60}, "whole chip protected: 000000-7FFFFF"},
        {"W25Q_JV3", mib8, {0x1C, 0x42, 0x60}, "no block protected"},
        {"W25Q_JV3", mib8, {0x00, 0x02, 0x64}, "whole chip protected: 000000-7FFFFF"},      // WPS
        {"W25Q_JV2", 2u << 20, {0x04, 0x00, 0x00}, "upper 1/32 protected: 1F0000-1FFFFF"},  // one block at least
        {"W25Q_JV2", 2u << 20, {0x18, 0x00, 0x00}, "whole chip protected: 000000-1FFFFF"},
        {"GD25_SR2", mib8, {0x44, 0x00, 0x00}, "upper 4 KiB protected: 7FF000-7FFFFF"},  // BP4 = SEC
        {"GD25_SR2", mib8, {0x28, 0x00, 0x00}, "lower 1/32 protected: 000000-03FFFF"},   // BP3 = TB
        {"MX25_SR", mib8, {0x0C, 0x00, 0x00}, "upper 1/32 protected: 7C0000-7FFFFF"},
        {"MX25_CR", mib8, {0x04, 0x08, 0x00}, "lower 1/128 protected: 000000-00FFFF"},
        {"W25Q_JV4B", 32u << 20, {0x18, 0x02, 0x00}, "upper 1/16 protected: 1E00000-1FFFFFF"},
        {"M25P_2BP", 128u << 10, {0x04, 0x00, 0x00}, "upper 1/4 protected: 018000-01FFFF"},
        {"S25FL_S", 16u << 20, {0x04, 0x20, 0x00}, "lower 1/64 protected: 000000-03FFFF"},  // TBPROT
        {"EN25QH", mib8, {0x04, 0x00, 0x00}, "whole chip protected: 000000-7FFFFF"},        // no formula
    };
    for (const auto& c : cases)
        EXPECT_EQ(protection_words(layout(c.layout), c.values, c.chip_size, false), c.words) << c.layout;
    EXPECT_EQ(protection_words(layout("W25Q_JV3"), {0x10, 0x02, 0x60}, mib8, true), "上部 1/8 受保护: 700000-7FFFFF");
}

TEST(WriteProtect, EveryLayoutCanBeProtectedWhollyAndClearedAgain)
{
    for (const auto& l : protect_layouts()) {
        ASSERT_TRUE(l.has_protection()) << l.name;
        const register_values shipped{0x00, 0x02, 0x60};
        // The same shipped values and 8 MiB are used for every layout; all BP bits set must give 0
        // to 8 MiB, and clearing must then leave an empty range whatever TB or SEC bits stay.
        const auto all = whole_chip_values(l, shipped);
        EXPECT_EQ(protected_range(l, all, mib8).begin, 0u) << l.name;
        EXPECT_EQ(protected_range(l, all, mib8).end, mib8) << l.name;
        EXPECT_TRUE(protected_range(l, unprotected_values(l, all), mib8).empty()) << l.name;
    }
}

// MX25_CR 0xBC is 1011 1100: BP bits 2..5 go and SRWD bit 7 stays, giving 0x80. For W25Q_JV3, 0x7C
// keeps TB and SEC (0x60), 0x43 loses CMP bit 6 (0x03) and 0x64 loses WPS bit 2 (0x60).
TEST(WriteProtect, ClearingKeepsOneTimeAndUnrelatedBits)
{
    // MX25_CR: the one-time TB stays, the drive-strength bits stay.
    EXPECT_EQ(unprotected_values(layout("MX25_CR"), {0xBC, 0x0F, 0x00}), (register_values{0x80, 0x0F, 0x00}));
    // W25Q_JV3: BP, CMP and WPS go; SEC, TB, QE, SRL and DRV stay.
    EXPECT_EQ(unprotected_values(layout("W25Q_JV3"), {0x7C, 0x43, 0x64}), (register_values{0x60, 0x03, 0x60}));
}

TEST(WriteProtect, LockBitsSayHowTheRegistersAreLocked)
{
    struct lock_case {
        std::string_view layout;
        register_values values;
        register_lock lock;
        std::string_view bits;
    };
    // W25Q_FV3 has SRP1 where W25Q_JV3 has SRL: SRP1 alone locks until power-off, and with SRP0 it
    // locks for good.
    const lock_case cases[] = {
        {"W25Q_JV3", {0x00, 0x02, 0x60}, register_lock::none, ""},
        {"W25Q_JV3", {0x80, 0x02, 0x60}, register_lock::wp_pin, "SRP0=1"},
        {"W25Q_JV3", {0x00, 0x03, 0x60}, register_lock::power_off, "SRL=1"},
        {"W25Q_FV3", {0x00, 0x01, 0x60}, register_lock::power_off, "SRP1=1"},
        {"W25Q_FV3", {0x80, 0x01, 0x60}, register_lock::permanent, "SRP0=1, SRP1=1"},
        {"S25FL_S", {0x00, 0x01, 0x00}, register_lock::power_off, "FREEZE=1"},
        {"MX25_SR", {0x80, 0x00, 0x00}, register_lock::wp_pin, "SRWD=1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lock_of(layout(c.layout), c.values), c.lock) << c.layout << " " << c.bits;
        EXPECT_EQ(set_lock_bits(layout(c.layout), c.values), c.bits) << c.layout;
    }
    // 0x94 sets SRP0, BP2 and BP0, and 0x42 sets CMP; SRP0 is a lock bit and is left out, and the
    // names follow the table's order, not register order.
    EXPECT_EQ(set_protect_bits(layout("W25Q_JV3"), {0x94, 0x42, 0x60}), "BP0=1, BP2=1, CMP=1");
}

TEST(WriteProtect, LayoutIsFoundFromTheRegisterFileName)
{
    // A 19-byte field padded with NULs; the name ends at the first NUL.
    const char field[19] = "W25Q_JV3.cfg";
    const auto* found = protect_layout_of_file(std::string_view(field, sizeof field));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "W25Q_JV3");
    EXPECT_EQ(protect_layout_of_file(std::string_view("\0\0\0", 3)), nullptr);
    EXPECT_EQ(protect_layout_of_file("OTHER.cfg"), nullptr);
}

}  // namespace
}  // namespace vnt
