// Fixed-size pages handed out from 2 MiB anonymous mappings. A simulated
// chip takes megabytes at a time: a page comes without a heap allocation and
// is mapped in one call instead of one fault per 4 KiB. An unused page of a
// chunk is never touched, and a chunk none of whose pages is in use goes
// back to the kernel, so memory follows the pages actually held; only up to
// 32 MiB of such chunks stay mapped for reuse, so that erasing a chip and
// writing it again costs no new faults.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vnt::sim {

class page_pool {
public:
    static constexpr std::size_t chunk_bytes = std::size_t{2} << 20;

    // page_bytes must divide chunk_bytes into at most 64 pages.
    explicit page_pool(std::size_t page_bytes);
    ~page_pool();
    page_pool(const page_pool&) = delete;
    page_pool& operator=(const page_pool&) = delete;

    // A page of unspecified content; throws std::bad_alloc when no memory is left.
    std::uint8_t* acquire();
    // Takes back a page that acquire() handed out.
    void release(std::uint8_t* page);
    // Takes back every page at once.
    void release_all();

    // Memory taken from the system, idle chunks kept for reuse included.
    std::size_t mapped_bytes() const { return (chunks_.size() + spare_count_) * chunk_bytes; }

private:
    struct chunk {
        std::uint8_t* base;
        std::uint64_t free;        // bit i set: page i is not in use
        std::uint64_t never_used;  // bit i set: page i was not handed out since the chunk was mapped
    };
    static constexpr std::size_t spare_limit = 16;

    chunk new_chunk();
    void retire(const chunk& c);

    std::size_t page_bytes_;
    std::uint64_t all_free_;
    std::vector<chunk> chunks_;  // ordered by base address
    std::size_t free_pages_ = 0;
    std::array<chunk, spare_limit> spares_{};  // chunks with no page in use, kept for reuse
    std::size_t spare_count_ = 0;
};

}  // namespace vnt::sim
