/*
 * Turns simulated programmer activity into nanosecond durations for the selected profile. USB
 * transfers cost a frame or microframe start plus data at the bus rate; chip work costs bytes at
 * the family's serial rate plus a fixed cost per page or block. Programmer storage has its own
 * flat rates. Under the zero profile each method returns zero. chip_erase only works out the unit
 * count and leaves the pricing to chip_erase_units, which prices EEPROM erases as page programs.
 */
#include "sim/timing_model.h"

namespace vnt::sim {

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Time to move `bytes` at `bytes_per_second`.
duration at_rate(std::uint64_t bytes, double bytes_per_second)
{
    // The quotient is cut to whole nanoseconds. For example, 64 bytes at 1,216,000 bytes/s gives
    // 64e9 / 1216000 = 52631 ns.
    return duration(static_cast<std::int64_t>(static_cast<double>(bytes) * 1e9 / bytes_per_second));
}

// Serial clock of each family, as bytes per second of payload.
double serial_rate(const chip_traits& chip)
{
    // SPI NOR, SPI NAND and any other family fall to the default clock. For example, I2C gives
    // 400e3 / 9, about 44444 bytes/s.
    switch (chip.family) {
    case chip_family::i2c_eeprom: return 400e3 / 9;      // 400 kHz, 9 clocks a byte
    case chip_family::microwire_eeprom: return 1e6 / 8;  // 1 MHz
    default: return 21e6 / 8;                            // the normal 21 MHz SPI clock
    }
}

}  // namespace

// Names must match exactly, case included. Any other text, empty too, gives nullopt for the caller
// to report.
std::optional<timing_profile> timing_profile_from_name(std::string_view name)
{
    if (name == "zero")
        return timing_profile::zero;
    if (name == "realistic-fs")
        return timing_profile::full_speed;
    if (name == "realistic-hs")
        return timing_profile::high_speed;
    return std::nullopt;
}

duration timing_model::transfer(std::size_t bytes) const
{
    switch (profile_) {
    // 1216 bytes take 1 ms + 1 ms = 2 ms.
    case timing_profile::full_speed:
        // 19 bulk packets of 64 bytes per 1 ms frame; a transfer starts on a frame.
        return milliseconds(1) + at_rate(bytes, 19 * 64 * 1000.0);
    // Rate is 13 * 512 * 8000 = 53,248,000 bytes/s, so 512 bytes take 125 us + 9615 ns.
    case timing_profile::high_speed:
        // 13 packets of 512 bytes per 125 us microframe.
        return microseconds(125) + at_rate(bytes, 13 * 512 * 8000.0);
    // The zero profile, and any value outside the enum, reaches the zero return below.
    case timing_profile::zero: break;
    }
    return duration::zero();
}

duration timing_model::chip_read(const chip_traits& chip, std::uint64_t bytes) const
{
    if (zero())
        return duration::zero();
    duration t = at_rate(bytes, serial_rate(chip));
    if (chip.family == chip_family::spi_nand)
        t += microseconds(60) * ((bytes + chip.page_size - 1) / chip.page_size);  // page load to cache
    return t;
}

duration timing_model::chip_program(const chip_traits& chip, std::uint64_t pages) const
{
    if (zero())
        return duration::zero();
    // Every page is priced as full. For example, 2 NOR pages of 256 bytes are 512 bytes at 2.625e6
    // bytes/s, about 195 us, plus 2 * 700 us.
    const duration transfer = at_rate(pages * chip.page_size, serial_rate(chip));
    switch (chip.family) {
    case chip_family::spi_nor: return transfer + microseconds(700) * pages;
    case chip_family::spi_nand: return transfer + microseconds(300) * pages;
    case chip_family::i2c_eeprom: return transfer + milliseconds(5) * pages;
    case chip_family::microwire_eeprom: return transfer + milliseconds(3) * pages;
    }
    // Reached only for a family outside the four handled above.
    return transfer;
}

duration timing_model::chip_erase_units(const chip_traits& chip, std::uint64_t units) const
{
    if (zero())
        return duration::zero();
    switch (chip.family) {
    case chip_family::spi_nor: return milliseconds(150) * units;  // 64 KiB block erase
    case chip_family::spi_nand: return milliseconds(2) * units;   // block erase
    // For EEPROMs the units are pages, priced exactly like programming that many pages.
    default: return chip_program(chip, units);                    // EEPROMs write 0xFF
    }
}

duration timing_model::chip_erase(const chip_traits& chip) const
{
    // Unit count is rounded up, so a 1 MiB NOR chip is 16 blocks, or 2400 ms. The zero check
    // happens in chip_erase_units.
    const std::uint64_t unit = chip.family == chip_family::spi_nor    ? 65536
                               : chip.family == chip_family::spi_nand ? chip.block_size
                                                                      : chip.page_size;
    return chip_erase_units(chip, (chip.size + unit - 1) / unit);
}

duration timing_model::register_write() const { return zero() ? duration::zero() : milliseconds(15); }

duration timing_model::storage_erase(std::uint64_t bytes) const
{
    // Rounded up to whole 64 KiB: 65537 bytes count as 2, which is 100 ms.
    return zero() ? duration::zero() : milliseconds(50) * ((bytes + 65535) / 65536);
}

duration timing_model::storage_write(std::uint64_t bytes) const
{
    // 1 MB/s: 1000 bytes take 1 ms.
    return zero() ? duration::zero() : at_rate(bytes, 1e6);
}

duration timing_model::mcu_flash_erase(std::uint64_t bytes) const
{
    // Rounded up to whole KiB: 2048 bytes take 20 ms.
    return zero() ? duration::zero() : milliseconds(10) * ((bytes + 1023) / 1024);
}

}  // namespace vnt::sim
