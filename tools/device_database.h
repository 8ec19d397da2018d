// Turns the chip table and the register layouts into the device database
// file and the configuration files, entirely in memory: either everything
// is valid or nothing is produced.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/chip_table.h"
#include "tools/register_layouts.h"

namespace vnt {

inline constexpr std::string_view database_file_name = "vanto32.dev";
inline constexpr std::size_t max_database_bytes = 4 * 1024 * 1024;
// Largest security-register area the programmer transfers in one go.
inline constexpr std::uint32_t max_secreg_bytes = 8192;

// The chip a fresh installation starts with.
struct default_chip {
    std::string_view maker;
    std::string_view device_name;
};
inline constexpr default_chip shipped_default_chip{"Winbond", "W25Q64JV [SOP8]"};

struct config_file {
    std::string name;
    std::string text;
};

struct device_data {
    std::vector<std::uint8_t> database;
    std::vector<config_file> config_files;
    std::vector<std::string> errors;  // when not empty, database and config_files are empty
};

device_data build_device_data(const std::vector<chip_row>& rows, const layout_set& layouts,
                              const default_chip& selection = shipped_default_chip);

}  // namespace vnt
