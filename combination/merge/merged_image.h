#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "combination/merge/image_bytes.h"

namespace vnt::combination {

struct placed_image {
    std::uint32_t start;
    std::span<const std::uint8_t> bytes;
};

// Makes the merged image's buffer; throws std::bad_alloc when it cannot.
using image_allocator = std::function<image_bytes(std::size_t length, std::uint8_t fill)>;

image_bytes allocate_filled(std::size_t length, std::uint8_t fill);

// The length of the merged image: the furthest end of the two placed images.
std::uint64_t merged_length(const placed_image& first, const placed_image& second);

// One image holding both inputs at their starts, fill elsewhere; the second
// input wins where they overlap.
image_bytes merge_images(const placed_image& first, const placed_image& second, std::uint8_t fill,
                         const image_allocator& allocate = allocate_filled);

}  // namespace vnt::combination
