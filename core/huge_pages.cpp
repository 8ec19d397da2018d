/*
 * Rounds the region inward to whole huge-page blocks and asks madvise for huge pages on them.
 */
#include "core/huge_pages.h"

#include <sys/mman.h>

namespace vnt {

void prefer_huge_pages(std::span<std::uint8_t> region)
{
    constexpr std::uintptr_t huge_page = huge_page_size;
    const auto first = reinterpret_cast<std::uintptr_t>(region.data());
    const std::uintptr_t start = (first + huge_page - 1) & ~(huge_page - 1);
    const std::uintptr_t end = (first + region.size()) & ~(huge_page - 1);
    // A region that lies within a single block rounds to start >= end, so no hint is given.
    if (start < end) {
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
}

}  // namespace vnt
