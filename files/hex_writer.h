// Intel HEX image writer: an extended linear address record for segment 0,
// 16-byte data records, an extended linear address record at every inner
// 64 KiB boundary, and the end record; upper-case digits, CR LF line ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "core/file_save/save_failure.h"

namespace vnt {

// Writes `image` (a last partial record when its size is not a multiple of
// 16) in place of the file (file_replacement). When it cannot be written or
// a stop was requested meanwhile (ECANCELED), the old file is kept and the
// reason returned. An empty image still gives a file holding the address and
// end records.
std::optional<save_failure> write_hex_image(const std::filesystem::path& path, std::span<const std::uint8_t> image);

// write_hex_image; returns the bytes written as HEX, 0 when it failed (and
// for an empty image, so callers that may save one use write_hex_image).
std::uint32_t write_hex_file(const std::filesystem::path& path, std::span<const std::uint8_t> image);

// write_hex_file of the saved part of UserBuff (see image_save_length).
std::uint32_t IntelHexSave(const std::filesystem::path& path);

}  // namespace vnt
