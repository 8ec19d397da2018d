// How long the programmer may take to answer an erase, a blank check or a
// slow I2C EEPROM block, by chip size.
#include <array>
#include <utility>

#include "core/globals.h"
#include "engine/usb_send.h"

namespace vnt {

namespace {

constexpr std::uint32_t kib = 1024;
constexpr std::uint32_t mib = 1024 * 1024;

struct size_times {
    std::uint32_t size;
    std::uint32_t erase_ms;
    std::uint32_t blank_ms;
};

// 128 MiB erases in less time than 64 MiB: the programmer's own table.
constexpr std::array<size_times, 14> flash_times{{
    {64 * kib, 3000, 1000},
    {128 * kib, 6000, 2000},
    {256 * kib, 8000, 2000},
    {512 * kib, 12000, 2000},
    {1 * mib, 25000, 3000},
    {2 * mib, 40000, 4000},
    {4 * mib, 80000, 8000},
    {8 * mib, 150000, 15000},
    {16 * mib, 300000, 30000},
    {32 * mib, 500000, 50000},
    {64 * mib, 800000, 80000},
    {128 * mib, 160000, 160000},
    {256 * mib, 320000, 320000},
    {512 * mib, 640000, 640000},
}};
constexpr size_times other_size{0, 2000, 1000};

size_times times_for(std::uint32_t size)
{
    for (const auto& t : flash_times)
        if (t.size == size)
            return t;
    return other_size;
}

constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 7> i2c_times{{
    {8 * kib, 2000},
    {16 * kib, 4000},
    {32 * kib, 8000},
    {64 * kib, 16000},
    {128 * kib, 32000},
    {256 * kib, 64000},
    {512 * kib, 128000},
}};

}  // namespace

std::uint32_t usb_send::get_type_chip_erase_time() const { return times_for(wusb.chip_size()).erase_ms; }

std::uint32_t usb_send::get_type_chip_blank_time() const { return times_for(wusb.chip_size()).blank_ms; }

std::uint32_t usb_send::get_AT24_chip_Program_time() const
{
    for (const auto& [size, ms] : i2c_times)
        if (size == wusb.chip_size())
            return ms;
    return 2000;
}

}  // namespace vnt
