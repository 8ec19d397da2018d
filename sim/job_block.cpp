#include "sim/job_block.h"

#include <algorithm>

namespace vnt::sim {

void job_block::assign(std::span<const std::uint8_t> bytes)
{
    std::copy_n(bytes.begin(), std::min(bytes.size(), bytes_.size()), bytes_.begin());
}

std::uint32_t job_block::get(const job_field& field) const
{
    std::uint32_t value = 0;
    for (std::size_t i = field.width; i-- > 0;)
        value = (value << 8) | bytes_[field.offset + i];
    return value;
}

}  // namespace vnt::sim
