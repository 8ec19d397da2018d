// The lists of the main window's Setting page: SPI I/O width, SPI speed,
// automatic serial number and UID encryption. Each function computes what a
// list holds or shows; the choices write the job block passed in.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/wusb.h"

namespace vnt {

inline constexpr std::string_view spi_io_x1 = "X1: Standard SPI";
inline constexpr std::string_view spi_io_x2 = "X2: Dual SPI";
inline constexpr std::string_view spi_io_x4 = "X4: Quad SPI";

// `SPI_Qund_Dual_Select`: the SPI I/O items for the chip; nothing for chips
// other than SPI NOR and SPI NAND, whose list is left as it was.
std::optional<std::vector<std::string_view>> spi_io_items(const wusb_def& job);

struct spi_io_list {
    std::string_view shown;
    bool enabled = false;
    friend bool operator==(const spi_io_list&, const spi_io_list&) = default;
};

// The position among `items` the list shows for the job's width; -1, no
// item, while the width is 0 (not chosen since the last chip change).
std::ptrdiff_t spi_io_shown(const wusb_def& job, const std::vector<std::string_view>& items);

// An item chosen in the SPI I/O list: sets `spi_width` and says what the list shows.
spi_io_list choose_spi_io(wusb_def& job, std::string_view item);

// The SPI clock codes in the order of the speed items.
inline constexpr std::array<std::uint16_t, 3> spi_speed_codes{spi_clock_fast, spi_clock_normal, spi_clock_slow};

// The SPI speed items in a language: Fast, Normal, Slow.
std::array<std::string_view, 3> spi_speed_items(bool chinese);
// The position of the current code among the items. The caption set makes an
// unknown code Normal, in the job block as well.
std::size_t spi_speed_position(wusb_def& job);
// An item chosen in the current language stores its code (job block only);
// any other text changes nothing. Returns the item the list shows afterwards.
std::string_view choose_spi_speed(wusb_def& job, std::string_view item, bool chinese);

// The Auto S/N list: its two items and the one shown.
std::array<std::string_view, 2> auto_sn_items(bool chinese);
std::string_view auto_sn_shown(const wusb_def& job, bool chinese);

// The UID Encryption box after a connection-status pass.
struct uid_box {
    bool enabled = false;  // the list and its button
    std::string_view shown;
    friend bool operator==(const uid_box&, const uid_box&) = default;
};
uid_box uid_box_state(bool connected, const wusb_def& job);

}  // namespace vnt
