#include "engine/verify_extent.h"

#include <algorithm>

namespace vnt {

namespace {

// Nothing: the whole chip.
std::optional<std::uint32_t> extent;

}  // namespace

void set_verify_extent(std::optional<std::uint32_t> file_length) { extent = file_length; }

std::uint32_t verify_length(const wusb_def& job)
{
    // A length of 0 would compare nothing and pass.
    return extent && *extent != 0 ? std::min(*extent, job.chip_size()) : job.chip_size();
}

}  // namespace vnt
