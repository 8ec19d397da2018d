// The chip families the device database knows, with what each one needs in
// a device record: the application firmware the programmer runs for it and
// the operations it supports.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vnt {

struct chip_family {
    std::uint8_t chip_type;      // interface family code of the device record
    std::string_view app_file;   // application firmware under Core/
    bool erase_and_blank_check;  // I2C EEPROMs are written byte by byte, never erased
};

inline constexpr std::array<chip_family, 4> chip_families{{
    {1, "SPI_NOR.app", true},
    {2, "SPI_NAND.app", true},
    {3, "I2C_EEPROM.app", false},
    {4, "MW_EEPROM.app", true},
}};

inline std::optional<chip_family> find_chip_family(std::uint8_t chip_type)
{
    for (const auto& family : chip_families)
        if (family.chip_type == chip_type)
            return family;
    return std::nullopt;
}

// Families whose chips answer an ID command (the EEPROMs do not).
inline bool family_has_id(std::uint8_t chip_type) { return chip_type == 1 || chip_type == 2; }

}  // namespace vnt
