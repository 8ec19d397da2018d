// Large buffers that are streamed through (the image buffer) read about a
// third faster on 2 MiB pages: fewer TLB misses. Untouched parts still cost
// no memory; a touched 2 MiB block costs the whole block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vnt {

inline constexpr std::size_t huge_page_size = std::size_t{2} << 20;

// Asks the kernel for huge pages over the 2 MiB blocks that lie wholly
// inside `region`. A hint only: nothing changes where it is not supported.
void prefer_huge_pages(std::span<std::uint8_t> region);

}  // namespace vnt
