#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/file_save/save_failure.h"

namespace vnt::combination {

// Each writer creates or replaces the file (file_replacement: the old file
// stays whole until the new one is complete); nothing when it is saved,
// otherwise why not.
std::optional<save_failure> write_binary_image(const std::string& path, std::span<const std::uint8_t> image);
std::optional<save_failure> write_hex_image(const std::string& path, std::span<const std::uint8_t> image);

}  // namespace vnt::combination
