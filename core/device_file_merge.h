// Saving the device database when more than one process uses it. Each
// process writes back only the fields it changed since it loaded or last
// saved the file, over what the file holds now, under an exclusive lock on
// the file, so that one run cannot undo another's settings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "core/file_save/save_failure.h"

namespace vnt {

// `theirs` (the file as it is now) with every field that differs between
// `base` (the file as this process had it) and `ours` (what this process
// has now) taken from `ours`. Fields are the header's settings one by one,
// the selection (header 44..59) as a whole, and whole manufacturer and device
// records. When `theirs` no longer has the layout of `base` (another length
// or other tables) the result is `ours`.
std::vector<std::uint8_t> merge_device_file(std::span<const std::uint8_t> base, std::span<const std::uint8_t> ours,
                                            std::span<const std::uint8_t> theirs);

// Locks the file at `path`, reads it, merges `ours` into it against `base`
// and replaces it (replace_file) before unlocking. A missing file gets
// `ours`. Nothing when saved, otherwise why not.
std::optional<save_failure> save_device_file_merged(const std::filesystem::path& path,
                                                    std::span<const std::uint8_t> base,
                                                    std::span<const std::uint8_t> ours);

}  // namespace vnt
