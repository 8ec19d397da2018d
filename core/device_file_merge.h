// Saving the device database when more than one process uses it. Each
// process writes back only what it changed since it loaded or last saved the
// file, over what the file holds now, under the database lock, so that one
// run cannot undo another's settings, and a run whose database predates a
// rebuild of the file (an upgrade) cannot undo the rebuild.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "core/file_save/save_failure.h"

namespace vnt {

// `theirs` (the file as it is now) with what differs between `base` (the
// file as this process had it) and `ours` (what this process has now): the
// header's settings field by field, the selected chip and the chip IDs. The
// chip and the records of changed IDs are found in `theirs` by maker and
// device name, never by offset, since `theirs` may have been rebuilt with its
// records elsewhere; a chip missing there keeps the selection of `theirs`,
// and an ID goes only where the record holds none or still the one `base`
// had. When `theirs` is not a usable database the result is `ours`.
std::vector<std::uint8_t> merge_device_file(std::span<const std::uint8_t> base, std::span<const std::uint8_t> ours,
                                            std::span<const std::uint8_t> theirs);

// Takes the database lock on the file at `path`, reads it, merges `ours`
// into it against `base` and replaces it (replace_file) before unlocking. A
// missing file gets `ours`. Nothing when saved, otherwise why not.
std::optional<save_failure> save_device_file_merged(const std::filesystem::path& path,
                                                    std::span<const std::uint8_t> base,
                                                    std::span<const std::uint8_t> ours);

}  // namespace vnt
