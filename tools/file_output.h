// Writing generated files so that a reader never sees a half-written one:
// the bytes go to a temporary file beside the target, which is then renamed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace vnt {

// Creates the parent folders as needed. Returns an empty text on success,
// else what went wrong (the target is then unchanged).
std::string write_file_atomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
std::string write_file_atomically(const std::filesystem::path& target, std::string_view text);

}  // namespace vnt
