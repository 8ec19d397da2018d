/*
 * Builds one image from two placed inputs. It asks the allocator for a buffer of the furthest end
 * filled with the fill byte, then copies each input over it at its start. allocate_filled is the
 * default allocator, building image_bytes of that length and fill.
 */
#include "combination/merge/merged_image.h"

#include <algorithm>

namespace vnt::combination {

image_bytes allocate_filled(std::size_t length, std::uint8_t fill) { return image_bytes(length, fill); }

std::uint64_t merged_length(const placed_image& first, const placed_image& second)
{
    // The sums are 64-bit, so start 0xFFFFFFF0 with 0x10 bytes gives 0x100000000 instead of
    // wrapping to 0.
    return std::max(first.start + std::uint64_t{first.bytes.size()}, second.start + std::uint64_t{second.bytes.size()});
}

image_bytes merge_images(const placed_image& first, const placed_image& second, std::uint8_t fill,
                         const image_allocator& allocate)
{
    image_bytes merged = allocate(static_cast<std::size_t>(merged_length(first, second)), fill);
    // The second copy runs last, so it overwrites any overlap. Each start plus size is at most the
    // merged length, so both copies stay in the buffer.
    for (const placed_image& input : {first, second}) {
        std::copy(input.bytes.begin(), input.bytes.end(), merged.begin() + input.start);
    }
    return merged;
}

}  // namespace vnt::combination
