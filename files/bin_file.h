// Raw binary image files: the buffer byte for byte from address 0.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "core/file_save/save_failure.h"

namespace vnt {

struct bin_read_result {
    std::uint32_t length = 0;  // bytes stored; 0 = failure (cannot open or read, empty)
    bool clipped = false;      // the file was longer than the image; the rest was dropped
};

// Reads the whole file into `image` from 0, as much as fits.
bin_read_result read_bin_file(const std::filesystem::path& path, std::span<std::uint8_t> image);
// Replaces the file with `image` (file_replacement). When it cannot be
// written or a stop was requested meanwhile (ECANCELED), the old file is
// kept and the reason returned.
std::optional<save_failure> write_bin_file(const std::filesystem::path& path, std::span<const std::uint8_t> image);

// read_bin_file into UserBuff; the number of bytes read, 0 = failure.
std::uint32_t IntelBinOpen(const std::filesystem::path& path);

}  // namespace vnt
