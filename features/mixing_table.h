// The fixed 48-byte mixing table. It keys the XORS value of UID encryption
// (all 48 bytes) and the scramble of project-file header blocks (the first
// 32 bytes). The programmer firmware holds the same table, and projects are
// exchangeable only between builds that use the same one, so changing it is
// a format change. Kept here, in one place, so that it can be moved to a
// setting without touching its users.
#pragma once

#include <array>
#include <cstdint>

namespace vnt {

inline constexpr std::array<std::uint8_t, 48> mixing_table{
    0x5A, 0x3C, 0xE1, 0x07, 0x9B, 0x42, 0xD8, 0x6F, 0x13, 0xA4, 0x7E, 0xC5, 0x28, 0xF0, 0x91, 0x4D,
    0xB6, 0x0A, 0x63, 0xEE, 0x35, 0x87, 0x1C, 0xD2, 0x79, 0x4B, 0xA0, 0x16, 0xCF, 0x58, 0xE4, 0x2D,
    0x83, 0x6A, 0x0F, 0xB9, 0x47, 0xDC, 0x21, 0x95, 0x7C, 0xE8, 0x3F, 0x52, 0xAB, 0x04, 0xC7, 0x69,
};

// Bytes of the table that key the project header scramble.
inline constexpr std::size_t project_key_size = 32;

}  // namespace vnt
