// The firmware images we ship are for our programmer simulator. Each one
// starts with a small identification block so that the simulator can report
// the name and version of what the host wrote into it:
//   0..15   magic "VNT561-SIM-FW" (zero padded)
//   16..35  file name of the image, zero padded (as in a device record)
//   36..38  version digits: hundreds, tens, units (values 0-9)
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vnt {

inline constexpr std::size_t firmware_tag_size = 39;
inline constexpr std::size_t firmware_name_width = 20;

struct firmware_tag {
    std::string name;
    std::array<std::uint8_t, 3> version{};  // hundreds, tens, units
};

// Writes the identification block; false when the image is too small or the
// name does not fit its field.
bool write_firmware_tag(std::span<std::uint8_t> image, const firmware_tag& tag);

// Reads it back; nothing when the image does not start with the magic.
std::optional<firmware_tag> read_firmware_tag(std::span<const std::uint8_t> image);

}  // namespace vnt
