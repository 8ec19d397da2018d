/*
 * Checks the setting page's helpers against chip descriptions. It covers which SPI widths are
 * offered for a chip type, register flag, quad-enable-known byte and size. It also checks that
 * clock codes other than the three known ones fall back to the normal clock, and how a voltage is
 * shown.
 */
#include "app/setting_page.h"

#include <gtest/gtest.h>

#include "features/config_names.h"

namespace vnt::app {
namespace {

struct spi_case {
    std::uint8_t type;
    std::uint8_t registers;
    std::uint8_t quad_known;
    std::uint32_t size;
    // An empty optional means the page offers no width choice at all, as for the I2C EEPROM.
    std::optional<std::vector<std::string_view>> items;
};

TEST(SettingPage, SpiWidthsFollowTheChip)
{
    const std::vector<std::string_view> x1{spi_x1_text};
    const std::vector<std::string_view> x12{spi_x1_text, spi_x2_text};
    const std::vector<std::string_view> x124{spi_x1_text, spi_x2_text, spi_x4_text};
    // NOR without registers gets x1 even at 16 MiB, and with registers and quad enable known it
    // gets all three. Without quad enable known, 8 MiB gives x1 and x2, while one byte less gives
    // x1 only.
    const spi_case cases[] = {
        {chip_spi_nor, 0, 1, 16u << 20, x1},   {chip_spi_nor, 2, 1, 1u << 20, x124},
        {chip_spi_nor, 2, 0, 8u << 20, x12},   {chip_spi_nor, 2, 0, (8u << 20) - 1, x1},
        {chip_spi_nand, 0, 0, 1u << 27, x124}, {chip_i2c_eeprom, 0, 0, 256, std::nullopt},
    };
    for (const auto& c : cases) {
        wusb_def job;
        job.set_chip_type(c.type);
        job.set_has_config(c.registers);
        // The quad-enable-known flag sits at raw offset 964; the next assert shows
        // quad_enable_known reads it back.
        job.put_u8(964, c.quad_known);
        job.set_chip_size(c.size);
        ASSERT_EQ(quad_enable_known(job), c.quad_known);
        EXPECT_EQ(SPI_Qund_Dual_Select(job), c.items) << int{c.type} << " " << c.size;
    }
}

TEST(SettingPage, UnknownClockCodesBecomeTheNormalClock)
{
    wusb_def job;
    for (const std::uint16_t kept : {spi_clock_fast, spi_clock_normal, spi_clock_slow}) {
        job.set_spi_clock(kept);
        normalise_spi_clock(job);
        EXPECT_EQ(job.spi_clock(), kept);
    }
    job.set_spi_clock(0);
    normalise_spi_clock(job);
    EXPECT_EQ(job.spi_clock(), spi_clock_normal);
}

TEST(SettingPage, WorkVoltage)
{
    wusb_def job;
    job.set_volt(18);
    EXPECT_EQ(disp_WorkVolt(job), "1.8V");
    job.set_volt(28);
    EXPECT_EQ(disp_WorkVolt(job), "3.3V");
}

}  // namespace
}  // namespace vnt::app
