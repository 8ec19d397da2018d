// Register layouts (data/registers.txt): the names of the bits of a chip's
// status and configuration registers, their shipped values, and the file
// under Config/ that describes every chip with that layout.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vnt {

inline constexpr std::size_t max_registers = 3;
inline constexpr std::size_t max_bit_name = 23;
inline constexpr std::size_t max_config_file_name = 19;

struct register_description {
    std::uint8_t default_value = 0;
    std::array<std::string, 8> bits;  // bits[0] names bit 7, bits[7] bit 0
};

struct register_layout {
    std::string name;
    std::string file;
    std::vector<register_description> registers;  // register 1 first
};

struct layout_set {
    std::vector<register_layout> layouts;
    std::vector<std::string> errors;

    const register_layout* find(std::string_view name) const;
};

layout_set read_register_layouts(std::string_view text);

}  // namespace vnt
