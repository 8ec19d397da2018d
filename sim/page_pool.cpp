/*
 * Hands out fixed-size pages by setting and clearing bits in per-chunk masks, and keeps chunks
 * sorted by base address so release() can find a page's chunk by binary search. free_pages_ counts
 * only the free pages of chunks in chunks_, so acquire() maps or reuses a chunk exactly when that
 * count is zero. A chunk whose pages are all free leaves chunks_ through retire(), which parks it
 * in spares_ up to the limit and unmaps it after that. Under AddressSanitizer, every page not
 * handed out stays poisoned.
 */
#include "sim/page_pool.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <functional>
#include <new>

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

namespace vnt::sim {

namespace {

// The poisoning is lifted first, so the shadow memory does not keep marking an address range that
// a later mapping may reuse.
void unmap_chunk(std::uint8_t* base)
{
    ASAN_UNPOISON_MEMORY_REGION(base, page_pool::chunk_bytes);
    ::munmap(base, page_pool::chunk_bytes);
}

// std::less gives a total order over pointers into different mappings, where a plain < is
// unspecified.
bool before(const std::uint8_t* a, const std::uint8_t* b) { return std::less<>{}(a, b); }

}  // namespace

page_pool::page_pool(std::size_t page_bytes) : page_bytes_(page_bytes)
{
    assert(page_bytes > 0 && chunk_bytes % page_bytes == 0 && chunk_bytes / page_bytes <= 64);
    const std::size_t pages = chunk_bytes / page_bytes;
    // Shifting by 64 is undefined, so a chunk of exactly 64 pages takes the full mask; 16 pages of
    // 128 KiB give 0xFFFF.
    all_free_ = pages == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << pages) - 1;
}

page_pool::~page_pool()
{
    release_all();
    for (std::size_t i = 0; i < spare_count_; ++i)
        unmap_chunk(spares_[i].base);
}

page_pool::chunk page_pool::new_chunk()
{
    if (spare_count_ != 0)
        return spares_[--spare_count_];
    void* base = ::mmap(nullptr, chunk_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        throw std::bad_alloc();
    ASAN_POISON_MEMORY_REGION(base, chunk_bytes);
    return {static_cast<std::uint8_t*>(base), all_free_, all_free_};
}

void page_pool::retire(const chunk& c)
{
    ASAN_POISON_MEMORY_REGION(c.base, chunk_bytes);
    if (spare_count_ == spare_limit)
        unmap_chunk(c.base);
    else
        spares_[spare_count_++] = c;
}

std::uint8_t* page_pool::acquire()
{
    auto it = chunks_.end();
    if (free_pages_ != 0) {
        it = std::find_if(chunks_.begin(), chunks_.end(), [](const chunk& c) { return c.free != 0; });
    } else {
        // Reserving before new_chunk() means a throwing reserve leaves no mapping behind.
        chunks_.reserve(chunks_.size() + 1);  // so that the insert below cannot throw
        const chunk added = new_chunk();
        it = std::upper_bound(chunks_.begin(), chunks_.end(), added.base,
                              [](const std::uint8_t* b, const chunk& c) { return before(b, c.base); });
        it = chunks_.insert(it, added);
        free_pages_ += static_cast<std::size_t>(std::popcount(all_free_));
    }
    const auto slot = static_cast<std::size_t>(std::countr_zero(it->free));
    const std::uint64_t bit = std::uint64_t{1} << slot;
    it->free &= ~bit;
    --free_pages_;
    std::uint8_t* page = it->base + slot * page_bytes_;
    ASAN_UNPOISON_MEMORY_REGION(page, page_bytes_);
    // A reused spare keeps its never_used mask, so each page is populated at most once per
    // mapping.
    if ((it->never_used & bit) != 0) {
        // One call maps the whole page instead of a fault for every 4 KiB of it.
        // Only a hint: where the kernel lacks it, the page faults in as usual.
        ::madvise(page, page_bytes_, MADV_POPULATE_WRITE);
        it->never_used &= ~bit;
    }
    return page;
}

void page_pool::release(std::uint8_t* page)
{
    // upper_bound finds the first chunk starting after the page, so the chunk before it holds the
    // page.
    auto it = std::upper_bound(chunks_.begin(), chunks_.end(), page,
                               [](const std::uint8_t* p, const chunk& c) { return before(p, c.base); });
    assert(it != chunks_.begin());
    --it;
    const auto slot = static_cast<std::size_t>(page - it->base) / page_bytes_;
    const std::uint64_t bit = std::uint64_t{1} << slot;
    assert((all_free_ & bit) != 0 && (it->free & bit) == 0);
    ASAN_POISON_MEMORY_REGION(page, page_bytes_);
    it->free |= bit;
    ++free_pages_;
    if (it->free == all_free_) {
        retire(*it);
        chunks_.erase(it);
        free_pages_ -= static_cast<std::size_t>(std::popcount(all_free_));
    }
}

void page_pool::release_all()
{
    for (chunk& c : chunks_) {
        // Every page is marked free before retiring, so a spare does not look partly in use when
        // new_chunk() hands it back.
        c.free = all_free_;
        retire(c);
    }
    chunks_.clear();
    free_pages_ = 0;
}

}  // namespace vnt::sim
