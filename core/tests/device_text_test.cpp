/*
 * Tests of the helpers that turn device record fields into display text: voltage codes, the type
 * and package parts of a device name, and flash sizes given in bytes but shown in bits.
 */
#include "core/device_text.h"

#include <gtest/gtest.h>

#include "database_fixture.h"

namespace vnt {
namespace {

using vnt::testing::make_device;

TEST(DeviceText, VoltageCodes)
{
    // Codes are tenths of a volt, so 33 gives "3.3". Codes outside the table, such as 0 and 255,
    // fall back to "3.3".
    const std::pair<std::uint8_t, const char*> cases[] = {
        {15, "1.5"}, {18, "1.8"}, {20, "2.0"}, {25, "2.5"}, {30, "3.0"}, {33, "3.3"},
        {35, "3.5"}, {40, "4.0"}, {45, "4.5"}, {50, "5.0"}, {0, "3.3"},  {255, "3.3"},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(ret_device_volt(code), text) << int(code);
    }
}

TEST(DeviceText, TypeAndPackageFromTheName)
{
    struct {
        std::string_view name;
        const char* type;
        const char* package;
    } const cases[] = {
        {"W25Q64JV", "W25Q64JV", "SOP8"},
        {"W25Q64JV [SOP8]", "W25Q64JV", "SOP8"},
        {"W25Q64JV[WSON8]", "W25Q64JV", "WSON8"},
        {"[DIP8]", "[DIP8]", "DIP8"},              // a leading bracket is not a type separator
        {"MX25L128 [SOP16", "MX25L128", "SOP16"},  // never closed: the rest of the name
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012[X]", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012[X]", "X"},     // "[" at 29, "]" at 31
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234[", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234[", "SOP8"},  // unterminated
    };
    // The type is the name before "[" and the package is the bracketed text, with SOP8 when there
    // is none. A "[" at position 29 still yields the package but leaves the whole name as the
    // type. A "[" as the final character gives the default package.
    for (const auto& c : cases) {
        const device_def dev = make_device(c.name);
        EXPECT_EQ(ret_Type_name(dev), c.type) << c.name;
        EXPECT_EQ(ret_Type_packing(dev), c.package) << c.name;
    }
}

TEST(DeviceText, SizesAreTruncatedToTheirUnit)
{
    // Bytes are multiplied by 8 and divided down to the largest unit, with the remainder dropped.
    // For example, 192 bytes is 1536 bits, shown as "1 Kbit", and 131071 bytes is 1048568 bits,
    // shown as "1023 Kbit".
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 bit"},         {127, "1016 bit"},        {128, "1 Kbit"},       {192, "1 Kbit"},
        {256, "2 Kbit"},      {16384, "128 Kbit"},      {131071, "1023 Kbit"}, {131072, "1 Mbit"},
        {8388608, "64 Mbit"}, {134217727, "1023 Mbit"}, {134217728, "1 Gbit"}, {536870912, "4 Gbit"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(ret_flash_size(static_cast<std::uint32_t>(bytes)), text) << bytes;
        EXPECT_EQ(ret_user_flash_size(bytes), text) << bytes;
    }
    // 0xFFFFFFFF bytes is just under 32 Gbit and truncates to 31. Only the 64-bit variant can take
    // 64 GiB, shown as 512 Gbit.
    EXPECT_EQ(ret_flash_size(0xFFFFFFFF), "31 Gbit");
    EXPECT_EQ(ret_user_flash_size(std::uint64_t{64} << 30), "512 Gbit");
}

}  // namespace
}  // namespace vnt
