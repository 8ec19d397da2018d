// How much of the main image the Verify command compares: every byte the
// image buffer's content covers. A file loaded as it is covers its own
// length; whatever else the buffer holds (a project, a chip read, edits by
// hand, the blank of a device change) covers the whole chip. This is not
// the job block's `prog_len`, which may stop at the last block holding data
// and tells only how far programming goes.
//
// The front end sets the extent as it changes the buffer, while no command
// runs (as it writes the job block); the worker reads it when a verify starts.
#pragma once

#include <cstdint>
#include <optional>

#include "core/wusb.h"

namespace vnt {

// `file_length`: the bytes of the file just loaded; nothing: the whole chip.
void set_verify_extent(std::optional<std::uint32_t> file_length);

// The bytes from offset 0 a verify of `job` compares: the extent, at most
// the chip size.
std::uint32_t verify_length(const wusb_def& job);

}  // namespace vnt
