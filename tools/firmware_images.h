// Firmware images for the programmer simulator: the core image Main.core
// and one application image per chip family, each carrying its own name
// and version in the identification block, the rest deterministic filler.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vnt {

inline constexpr std::size_t main_core_size = 131072;
inline constexpr std::size_t app_image_size = 65536;
// Where the core image keeps its version digits: units, tens, hundreds.
inline constexpr std::size_t main_core_version_offset = 0x1FFF4;
inline constexpr std::string_view main_core_name = "Main.core";
// Version 1.30, as hundreds, tens, units.
inline constexpr std::array<std::uint8_t, 3> shipped_firmware_version{1, 3, 0};

struct firmware_image {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Main.core first, then the application images in family order.
std::vector<firmware_image> build_firmware_images();

}  // namespace vnt
