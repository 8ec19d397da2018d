// A whole file read into memory, for the small files of the data tree.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace vnt {

// Nothing when the file cannot be opened or read.
std::optional<std::vector<std::uint8_t>> read_file_bytes(const std::filesystem::path& path);

}  // namespace vnt
