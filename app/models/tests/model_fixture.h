// What the model tests share: a clock that moves only when the test moves it,
// and a small device database loaded as the current one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/database.h"
#include "core/globals.h"
#include "core/tests/database_fixture.h"
#include "engine/engine_clock.h"

namespace vnt::testing {

class manual_clock final : public engine_clock {
public:
    std::uint64_t now_ms() override { return now_; }
    void pause_ms(std::uint32_t ms) override { now_ += ms; }
    void idle() override {}
    void advance(std::uint64_t ms) { now_ += ms; }

private:
    std::uint64_t now_ = 5000;
};

inline device_def device_of(std::string_view name, std::uint8_t type, std::uint32_t id = 0, std::uint8_t pins = 8)
{
    device_def device = make_device(name, type);
    device.set_chip_id(id);
    device.set_pin_count(pins);
    return device;
}

// Makers in table order (not alphabetical), a maker without devices, and
// names that sort differently with and without letter case.
inline std::vector<test_manuf> sample_makers()
{
    return {
        {"Winbond",
         {device_of("W25Q64JV", chip_spi_nor, 0xEF4017), device_of("W25Q128JV [SOP16]", chip_spi_nor, 0xEF4018, 16),
          device_of("W25N01GV", chip_spi_nand, 0xEFAA21)}},
        {"amic",
         {device_of("A25Q64L", chip_spi_nor), device_of("A24C02", chip_i2c_eeprom),
          device_of("A25Q64M", chip_spi_nor)}},
        {"Empty", {}},
        {"ATMEL", {device_of("AT24C02", chip_i2c_eeprom), device_of("AT25Q64X", chip_spi_nor)}},
        {"Microchip", {device_of("93C46", chip_microwire_eeprom), device_of("PIC16", chip_mcu)}},
    };
}

// The sample database loaded as the current one, Winbond W25Q64JV selected.
class loaded_database : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The maker without devices points at the next maker's first record.
        const auto db = make_database(sample_makers());
        app.write(device_file_relative, db);
        ASSERT_NE(LoadDeviceFile(), 0u);
    }

    temp_app_dir app;
};

}  // namespace vnt::testing
