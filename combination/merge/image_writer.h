#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vnt::combination {

// Each writer creates or replaces the file and returns 0, or the errno value of the failure.
int write_binary_image(const std::string& path, std::span<const std::uint8_t> image);
int write_hex_image(const std::string& path, std::span<const std::uint8_t> image);

}  // namespace vnt::combination
