// The register editor's model: three grids of eight bit rows, each grid
// bound to one register byte of the job block (80, 81, 82) and to that
// register's descriptions. Every change lands in the job block at once.
//
// SPI NAND parts with three registers show them reversed: grid 1 is the
// register at address 0xA0 (byte 82), grid 3 the one at 0xC0 (byte 80).
// SPI NAND parts with one or two registers keep the direct order, because
// the read and verify operations use the first one or two bytes from 80 on;
// their grids carry the plain titles since the addresses are not known.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/wusb.h"
#include "features/config_names.h"

namespace vnt {

inline constexpr std::size_t config_grids = 3;

// Grids shown: the register count when it is 1 to 3, else none.
std::size_t config_visible_grids(const wusb_def& job);
// The register (0-2: byte 80 + n, str_list[n]) shown in a grid (0-2).
std::size_t config_register_of_grid(const wusb_def& job, std::size_t grid);
// "Status Register 1", or for a three-register SPI NAND part
// "Status Register 1 address:0xA0".
std::string config_grid_title(const wusb_def& job, std::size_t grid);
// "S7" .. "S0" for grid 1, "S15" .. "S8" for grid 2, "S23" .. "S16" for grid 3.
std::string config_row_label(std::size_t grid, std::size_t row);
// The description in row `row` (0 = bit 7) of a grid.
const std::string& config_row_description(const wusb_def& job, const config_descriptions& names, std::size_t grid,
                                          std::size_t row);
// The grid's register value and the bit shown in a row (0 = bit 7).
std::uint8_t config_grid_value(const wusb_def& job, std::size_t grid);
bool config_row_bit(const wusb_def& job, std::size_t grid, std::size_t row);
// The value column's header: the register value as two upper-case digits.
std::string config_grid_header(const wusb_def& job, std::size_t grid);

// The picker of a row chose 0 or 1: stores the rebuilt register byte and returns it.
std::uint8_t config_set_row_bit(wusb_def& job, std::size_t grid, std::size_t row, bool one);
// "Default Velue": the device defaults (173-175) into the register bytes (80-82).
void config_default_values(wusb_def& job);

// Panel layout after an expand or collapse: each panel takes the design
// positions of panel `source`, moved down by `dy`.
struct config_panel_place {
    std::size_t source = 0;
    int dy = 0;
};
inline constexpr int config_grid_width = 414;
inline constexpr int config_grid_expanded_height = 185;
inline constexpr int config_grid_collapsed_height = 23;
std::array<config_panel_place, config_grids> config_panel_layout(const std::array<bool, config_grids>& expanded);

}  // namespace vnt
