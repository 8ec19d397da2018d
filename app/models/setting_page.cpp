/*
 * Computes the items and the shown position of the Setting page's SPI I/O, SPI speed, Auto S/N and
 * UID lists from a wusb_def job block. choose_spi_io and choose_spi_speed write spi_width or
 * spi_clock and return what the list then shows. spi_speed_position also writes, turning an
 * unknown clock code into Normal.
 */
#include "app/models/setting_page.h"

#include <algorithm>

namespace vnt {
namespace {

constexpr std::uint32_t eight_mib = 8u << 20;
constexpr std::size_t quad_enable_known_offset = 964;
constexpr std::size_t uid_on_offset = 988;

// The index of spi_clock_normal in spi_speed_codes, used when the stored code is none of the
// three.
constexpr std::size_t normal_position = 1;

bool spi_chip(const wusb_def& job) { return job.chip_type() == chip_spi_nor || job.chip_type() == chip_spi_nand; }

}  // namespace

std::optional<std::vector<std::string_view>> spi_io_items(const wusb_def& job)
{
    // SPI NAND always gets all three widths. SPI NOR gets X4 only with a config block and the byte
    // at quad_enable_known_offset equal to 1. An 8 MiB NOR with a config block but that byte 0
    // gets X1 and X2.
    if (job.chip_type() == chip_spi_nand ||
        (job.chip_type() == chip_spi_nor && job.has_config() != 0 && job.u8(quad_enable_known_offset) == 1)) {
        return std::vector{spi_io_x1, spi_io_x2, spi_io_x4};
    }
    if (job.chip_type() != chip_spi_nor) {
        return std::nullopt;
    }
    if (job.has_config() != 0 && job.chip_size() >= eight_mib) {
        return std::vector{spi_io_x1, spi_io_x2};
    }
    return std::vector{spi_io_x1};
}

std::ptrdiff_t spi_io_shown(const wusb_def& job, const std::vector<std::string_view>& items)
{
    const std::uint8_t width = job.spi_width();
    // A width other than 4, 2 or 1 maps to an empty item, which no list holds, so the result is
    // -1.
    const std::string_view item = width == 4 ? spi_io_x4 : width == 2 ? spi_io_x2 : width == 1 ? spi_io_x1 : "";
    const auto found = std::ranges::find(items, item);
    return found == items.end() ? -1 : found - items.begin();
}

spi_io_list choose_spi_io(wusb_def& job, std::string_view item)
{
    // Non-SPI chips get width 0 and a disabled list that shows the given item unchanged.
    if (!spi_chip(job)) {
        job.set_spi_width(0);
        return {item, false};
    }
    if (item == spi_io_x2) {
        job.set_spi_width(2);
    } else if (item == spi_io_x4) {
        job.set_spi_width(4);
    } else {
        job.set_spi_width(1);
        item = spi_io_x1;
    }
    return {item, true};
}

std::array<std::string_view, 3> spi_speed_items(bool chinese)
{
    if (chinese) {
        return {"快速 42MHz", "正常 21MHz", "慢速 10.5MHz"};
    }
    return {"Fast 42MHz", "Normal 21MHz", "Slow 10.5MHz"};
}

std::size_t spi_speed_position(wusb_def& job)
{
    const auto found = std::ranges::find(spi_speed_codes, job.spi_clock());
    if (found == spi_speed_codes.end()) {
        job.set_spi_clock(spi_clock_normal);
        return normal_position;
    }
    return static_cast<std::size_t>(found - spi_speed_codes.begin());
}

std::string_view choose_spi_speed(wusb_def& job, std::string_view item, bool chinese)
{
    const auto items = spi_speed_items(chinese);
    const auto found = std::ranges::find(items, item);
    if (found != items.end()) {
        job.set_spi_clock(spi_speed_codes[static_cast<std::size_t>(found - items.begin())]);
    }
    // Text in the other language matches nothing and keeps the previous code. Reading back through
    // spi_speed_position also repairs an unknown code.
    return items[spi_speed_position(job)];
}

std::array<std::string_view, 2> auto_sn_items(bool chinese)
{
    if (chinese) {
        return {"关闭", "开启"};
    }
    return {"Disable", "Enable"};
}

std::string_view auto_sn_shown(const wusb_def& job, bool chinese)
{
    return auto_sn_items(chinese)[job.sn_enable() == 1 ? 1 : 0];
}

uid_box uid_box_state(bool connected, const wusb_def& job)
{
    if (!connected) {
        // While disconnected, the box is disabled and reads "Disable", whatever the job holds.
        return {false, "Disable"};
    }
    return {true, job.u8(uid_on_offset) == 1 ? "Enable" : "Disable"};
}

}  // namespace vnt
