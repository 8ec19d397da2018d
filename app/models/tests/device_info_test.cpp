/*
 * Checks device_info: the pinout picture chosen from chip type and pin count, the space-prefixed
 * texts built from a maker and a device record, the logo, and the working-voltage text.
 */
#include "app/models/device_info.h"

#include <gtest/gtest.h>

#include "core/tests/database_fixture.h"

namespace vnt {
namespace {

using testing::make_device;

manuf_def maker_named(std::string_view name)
{
    manuf_def maker;
    std::ranges::copy(name, maker.name().begin());
    return maker;
}

TEST(DeviceInfo, PictureByTypeAndPinCount)
{
    struct picture_case {
        std::uint8_t type, pins;
        pinout_picture picture;
    };
    // Types 1 and 2 choose the SPI picture by pin count. Type 3 with 8 pins gives eeprom_24 and
    // type 4 with 16 pins gives eeprom_93. Types 0 and 5 give none.
    const picture_case cases[] = {
        {1, 16, pinout_picture::spi_16}, {1, 8, pinout_picture::spi_8},     {2, 8, pinout_picture::spi_8},
        {2, 16, pinout_picture::spi_16}, {3, 8, pinout_picture::eeprom_24}, {4, 16, pinout_picture::eeprom_93},
        {5, 8, pinout_picture::none},    {0, 8, pinout_picture::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pinout_for(c.type, c.pins), c.picture) << int{c.type} << "/" << int{c.pins};
    }
}

TEST(DeviceInfo, TextsOfTheCurrentChip)
{
    device_def device = make_device("W25Q64JV [WSON8]");
    device.set_chip_size(8u << 20);
    const auto info = device_info(maker_named("Winbond"), device, 18);
    // Each text begins with a space before its value.
    EXPECT_EQ(info.manufacturer, " Winbond");
    EXPECT_EQ(info.type, " W25Q64JV");
    EXPECT_EQ(info.packing, " WSON8");
    // 8 MiB becomes 64 Mbit: 8 times 8 bits.
    EXPECT_EQ(info.size, " 64 Mbit");
    EXPECT_EQ(info.voltage, " 1.8V");
    EXPECT_EQ(info.logo, (maker_logo{'W', 1, "Winbond"}));
    EXPECT_EQ(info.picture, pinout_picture::spi_8);

    const auto plain = device_info(maker_named("Nobody"), make_device("AT24C02", 3), 0);
    // Without a bracketed package in the name, the packing text is SOP8.
    EXPECT_EQ(plain.packing, " SOP8") << "no bracketed package";
    EXPECT_EQ(plain.voltage, " 3.3V");
    EXPECT_TRUE(plain.logo.placeholder());
}

TEST(DeviceInfo, WorkVoltage)
{
    // Only 15, 33 and 50 have their own texts; any other code, such as 28 or 0, gives 3.3V.
    const std::pair<int, std::string> cases[] = {{15, "1.5V"}, {33, "3.3V"}, {50, "5.0V"}, {28, "3.3V"}, {0, "3.3V"}};
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(work_volt_text(static_cast<std::uint8_t>(code)), text) << code;
    }
}

}  // namespace
}  // namespace vnt
