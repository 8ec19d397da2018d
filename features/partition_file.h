// Partition files: one 16-byte record per partition (u32 start, last, used,
// and a reserved word written as FF FF FF FF), no header, at most eight.
#pragma once

#include <filesystem>
#include <optional>

#include "core/log_line.h"
#include "core/wusb.h"

namespace vnt {

inline constexpr std::size_t partition_record_size = 16;
// Files are read into a buffer of this size; anything longer is refused anyway.
inline constexpr std::size_t partition_file_buffer = 4096;
inline constexpr const char* partition_file_filter = "Bin files (*.bin)|*.bin|All files (*.*)|*.*";

// "Save" with the chosen file name (the front end appends ".bin" by the
// image files' naming rule; an empty name means none was chosen). Returns
// the message to show.
log_line save_partition_file(const wusb_def& job, const std::filesystem::path& path);

// "Open" of a chosen file: takes the records over as stored (no sorting or
// overlap checks); a partial last record is ignored. Returns the message to
// show, or nothing when the table was loaded.
std::optional<log_line> open_partition_file(wusb_def& job, const std::filesystem::path& path);

}  // namespace vnt
