/*
 * Each function maps a grid to a register index through config_register_of_grid() and then to the
 * job block byte 80 plus that index, and maps a row to a bit, counting down from bit 7 with the
 * mask 0x80 >> row. Reads and writes both go through this mapping, so titles, bits, descriptions
 * and stored values stay bound to the same register in the reversed SPI NAND order too.
 * config_panel_layout() is separate and uses only the expand state of each panel.
 */
#include "features/config_editor.h"

#include <algorithm>

#include "core/hex_text.h"

namespace vnt {

namespace {

constexpr std::size_t register_bytes_offset = 80;
constexpr int expanded_step = 181;
constexpr int collapsed_step = 23;
constexpr const char* nand_addresses[config_grids] = {"0xA0", "0xB0", "0xC0"};

// The order is reversed only when the register count equals max_config_registers. Parts with fewer
// registers keep grid n on byte 80 + n.
bool reversed(const wusb_def& job)
{
    return job.chip_type() == chip_spi_nand && job.has_config() == max_config_registers;
}

std::size_t byte_offset(const wusb_def& job, std::size_t grid)
{
    return register_bytes_offset + config_register_of_grid(job, grid);
}

// Row 0 gives 0x80 (bit 7) and row 7 gives 0x01 (bit 0).
std::uint8_t row_mask(std::size_t row) { return static_cast<std::uint8_t>(0x80u >> row); }

int step(bool expanded) { return expanded ? expanded_step : collapsed_step; }

}  // namespace

std::size_t config_visible_grids(const wusb_def& job)
{
    const std::uint8_t count = job.has_config();
    // A count above config_grids shows no grids rather than a clipped set.
    return count <= config_grids ? count : 0;
}

std::size_t config_register_of_grid(const wusb_def& job, std::size_t grid)
{
    // Reversed example: grid 0 gives register 2 (byte 82) and grid 2 gives register 0 (byte 80).
    return reversed(job) ? config_grids - 1 - grid : grid;
}

std::string config_grid_title(const wusb_def& job, std::size_t grid)
{
    std::string title = "Status Register " + std::to_string(grid + 1);
    if (reversed(job))
        title += std::string(" address:") + nand_addresses[grid];
    return title;
}

std::string config_row_label(std::size_t grid, std::size_t row)
{
    // Example: grid 1, row 0 gives 1*8 + 8 - 1 - 0 = S15.
    return "S" + std::to_string(grid * bits_per_register + bits_per_register - 1 - row);
}

const std::string& config_row_description(const wusb_def& job, const config_descriptions& names, std::size_t grid,
                                          std::size_t row)
{
    return names.str_list[config_register_of_grid(job, grid)][bits_per_register - 1 - row];
}

std::uint8_t config_grid_value(const wusb_def& job, std::size_t grid) { return job.u8(byte_offset(job, grid)); }

bool config_row_bit(const wusb_def& job, std::size_t grid, std::size_t row)
{
    return (config_grid_value(job, grid) & row_mask(row)) != 0;
}

std::string config_grid_header(const wusb_def& job, std::size_t grid)
{
    return decTo2Hex(config_grid_value(job, grid));
}

std::uint8_t config_set_row_bit(wusb_def& job, std::size_t grid, std::size_t row, bool one)
{
    const std::uint8_t old = config_grid_value(job, grid);
    // Example: old 0x1C, row 3 (mask 0x10), one false gives 0x0C, which is written to the job
    // block at once.
    const auto value = static_cast<std::uint8_t>(one ? old | row_mask(row) : old & ~row_mask(row));
    job.put_u8(byte_offset(job, grid), value);
    return value;
}

void config_default_values(wusb_def& job)
{
    const auto defaults = job.cfg_default();
    std::copy(defaults.begin(), defaults.end(), job.cfg_bytes().begin());
}

std::array<config_panel_place, config_grids> config_panel_layout(const std::array<bool, config_grids>& expanded)
{
    const bool first_two_open = expanded[0] && expanded[1];
    std::array<config_panel_place, config_grids> places{};
    places[0] = {0, 0};
    // Unless the first two panels are both expanded, panel 1 takes panel 0's place moved down by
    // panel 0's step, and panel 2 follows panel 1. Example: {false, true, any} gives {0, 23} for
    // panel 1 and {0, 204} for panel 2.
    places[1] = first_two_open ? config_panel_place{1, 0} : config_panel_place{0, step(expanded[0])};
    places[2] = first_two_open ? config_panel_place{2, 0}
                               : config_panel_place{places[1].source, places[1].dy + step(expanded[1])};
    return places;
}

}  // namespace vnt
