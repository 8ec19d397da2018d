/*
 * Holds the job block's bytes and reads little-endian fields from them, including entries of
 * tables laid out as runs of equal-width fields.
 */
#include "sim/job_block.h"

#include <algorithm>

namespace vnt::sim {

void job_block::assign(std::span<const std::uint8_t> bytes)
{
    // A shorter input leaves the rest of the block as it was, and a longer one is cut at the
    // block's size.
    std::copy_n(bytes.begin(), std::min(bytes.size(), bytes_.size()), bytes_.begin());
}

std::uint32_t job_block::get(const job_field& field) const { return get(field, 0); }

std::uint32_t job_block::get(const job_field& first, std::uint32_t index) const
{
    // For example, partition_start with index 2 is read from offset 448 + 4 × 2 = 456.
    const std::size_t offset = first.offset + std::size_t{first.width} * index;
    std::uint32_t value = 0;
    // Bytes are read from the highest address down, so the first byte ends up least significant.
    // For example, 0x34 followed by 0x12 gives 0x1234.
    for (std::size_t i = first.width; i-- > 0;)
        value = (value << 8) | bytes_[offset + i];
    return value;
}

}  // namespace vnt::sim
