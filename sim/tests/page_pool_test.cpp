/*
 * Tests page_pool, which hands out fixed-size pages carved from chunks of chunk_bytes that it maps
 * as needed. acquire reuses released pages before mapping another chunk. A chunk whose pages have
 * all come back becomes idle, and at most 32 MiB of idle chunks stay mapped. mapped_bytes reports
 * the current total mapping.
 */
#include "sim/page_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vnt::sim {
namespace {

constexpr std::size_t page_bytes = 65536;
constexpr std::size_t pages_per_chunk = page_pool::chunk_bytes / page_bytes;

TEST(PagePool, PagesDoNotOverlapAndAChunkFillsUpBeforeTheNextIsMapped)
{
    page_pool pool(page_bytes);
    std::vector<std::uint8_t*> pages;
    for (std::size_t i = 0; i < pages_per_chunk; ++i)
        pages.push_back(pool.acquire());
    // Filling exactly one chunk's worth of pages maps exactly one chunk.
    EXPECT_EQ(pool.mapped_bytes(), page_pool::chunk_bytes);

    // A page given back is handed out again before any new chunk.
    pool.release(pages[3]);
    // The released page is reused, so no second chunk is mapped yet.
    EXPECT_EQ(pool.acquire(), pages[3]);
    EXPECT_EQ(pool.mapped_bytes(), page_pool::chunk_bytes);

    for (std::size_t i = 0; i < 8; ++i)
        pages.push_back(pool.acquire());
    // The first chunk is full again, so the eight new pages need a second chunk.
    EXPECT_EQ(pool.mapped_bytes(), 2 * page_pool::chunk_bytes);
    // Each page gets its own fill value, so any overlap between pages would break the check that
    // follows.
    for (std::size_t i = 0; i < pages.size(); ++i)
        std::fill_n(pages[i], page_bytes, static_cast<std::uint8_t>(i));
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(std::all_of(pages[i], pages[i] + page_bytes, [i](std::uint8_t b) { return b == i; })) << i;
}

TEST(PagePool, KeepsAtMost32MiBOfIdleChunks)
{
    page_pool pool(page_bytes);
    constexpr std::size_t chunks = 20;
    std::vector<std::uint8_t*> pages;
    for (std::size_t i = 0; i < chunks * pages_per_chunk; ++i)
        pages.push_back(pool.acquire());
    EXPECT_EQ(pool.mapped_bytes(), chunks * page_pool::chunk_bytes);

    pool.release_all();
    // Twenty chunks are mapped before release_all. Afterwards only the 32 MiB idle limit stays
    // mapped.
    EXPECT_EQ(pool.mapped_bytes(), std::size_t{32} << 20);
    pool.acquire();  // comes from an idle chunk
    EXPECT_EQ(pool.mapped_bytes(), std::size_t{32} << 20);
}

TEST(PagePool, AChunkWhosePagesAreAllBackBecomesIdle)
{
    page_pool pool(page_bytes);
    std::vector<std::uint8_t*> pages;
    for (std::size_t i = 0; i < 17 * pages_per_chunk; ++i)
        pages.push_back(pool.acquire());
    // Emptying 17 chunks one page at a time leaves 16 of them mapped.
    for (std::uint8_t* page : pages)
        pool.release(page);
    // Seventeen chunks emptied one page at a time leave the same 32 MiB mapped as release_all
    // does.
    EXPECT_EQ(pool.mapped_bytes(), std::size_t{32} << 20);
}

}  // namespace
}  // namespace vnt::sim
