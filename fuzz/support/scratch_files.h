// Files the targets hand to readers that take a path: one private folder per
// process, removed at exit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace vnt::fuzz {

// The process's scratch folder, made on first use.
const std::filesystem::path& scratch_dir();

// Writes `bytes` as scratch_dir()/relative (creating its folders) and returns the path.
std::filesystem::path write_scratch_file(std::string_view relative, std::span<const std::uint8_t> bytes);

}  // namespace vnt::fuzz
