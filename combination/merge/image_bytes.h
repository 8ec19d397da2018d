#pragma once

#include <cstdint>
#include <vector>

namespace vnt::combination {

// An image in memory; offset 0 is its first byte.
using image_bytes = std::vector<std::uint8_t>;

}  // namespace vnt::combination
