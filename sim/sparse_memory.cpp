/*
 * Models a memory of size_ bytes as a map of fixed-size pages. An absent page reads as all erased_
 * bytes, and page storage comes from pool_. Reads, writes, AND-programming and fills are split
 * into pieces that never cross a page, through piece_at. Pages that become fully erased are
 * usually dropped again. Every page index a change touches goes into dirty_, while load_page fills
 * pages without marking them.
 */
#include "sim/sparse_memory.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace vnt::sim {

bool all_equal(std::span<const std::uint8_t> bytes, std::uint8_t value)
{
    // Each byte equals the first, which equals value: one vectorised memcmp.
    return bytes.empty() ||
           (bytes.front() == value && std::memcmp(bytes.data(), bytes.data() + 1, bytes.size() - 1) == 0);
}

namespace {

// cells[i] = op(cells[i], source[i]). Every value lives in a parameter, so
// the byte stores cannot alias the loop bound and the loop vectorises.
template <typename Op>
void combine(std::uint8_t* cells, const std::uint8_t* source, std::size_t n, Op op)
{
    for (std::size_t i = 0; i < n; ++i)
        cells[i] = op(cells[i], source[i]);
}

// cells[i] = op(old, source[i]) for cells that all held old.
template <typename Op>
void combine_with_value(std::uint8_t* cells, std::uint8_t old, const std::uint8_t* source, std::size_t n, Op op)
{
    for (std::size_t i = 0; i < n; ++i)
        cells[i] = op(old, source[i]);
}

}  // namespace

sparse_memory::sparse_memory(std::uint64_t size, std::uint8_t erased) : size_(size), erased_(erased) {}

std::uint64_t sparse_memory::page_length(std::uint64_t index) const
{
    // The last page can be shorter: with a size of 2.5 pages, page 2 is half a page long.
    return std::min(page_size, size_ - index * page_size);
}

sparse_memory::piece sparse_memory::piece_at(std::uint64_t at, std::uint64_t end) const
{
    const std::uint64_t index = at / page_size;
    const std::uint64_t offset = at % page_size;
    // The length is clipped both at the page's end and at the range's end.
    return {index, static_cast<std::size_t>(offset),
            static_cast<std::size_t>(std::min(page_length(index) - offset, end - at))};
}

sparse_memory::page_map::iterator sparse_memory::add_page(std::uint64_t index)
{
    std::uint8_t* bytes = pool_.acquire();
    try {
        // The page bytes are left uninitialised for the caller to fill. If emplace throws, the
        // pool block is returned.
        return pages_.emplace(index, page(bytes, static_cast<std::size_t>(page_length(index)))).first;
    } catch (...) {
        pool_.release(bytes);
        throw;
    }
}

sparse_memory::page_map::iterator sparse_memory::materialise(std::uint64_t index)
{
    if (auto it = pages_.find(index); it != pages_.end())
        return it;
    const auto added = add_page(index);
    std::fill(added->second.begin(), added->second.end(), erased_);
    return added;
}

void sparse_memory::drop(page_map::iterator it)
{
    pool_.release(it->second.data());
    pages_.erase(it);
}

void sparse_memory::drop_if_erased(page_map::iterator it)
{
    if (all_equal(it->second, erased_))
        drop(it);
}

void sparse_memory::read(std::uint64_t addr, std::span<std::uint8_t> out) const
{
    assert(addr <= size_ && out.size() <= size_ - addr);
    for (std::size_t done = 0; done < out.size();) {
        const piece p = piece_at(addr + done, addr + out.size());
        auto it = pages_.find(p.index);
        if (it == pages_.end())
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(done), p.length, erased_);
        else
            std::memcpy(out.data() + done, it->second.data() + p.offset, p.length);
        done += p.length;
    }
}

template <typename Op>
void sparse_memory::modify(std::uint64_t addr, std::span<const std::uint8_t> in, Op op)
{
    assert(addr <= size_ && in.size() <= size_ - addr);
    for (std::size_t done = 0; done < in.size();) {
        const piece p = piece_at(addr + done, addr + in.size());
        const std::uint8_t* source = in.data() + done;
        // Advanced before the continue, so a skipped piece still counts as done.
        done += p.length;
        // Only a piece of erased bytes can leave a page erased, or leave an absent page absent.
        const bool erased_piece = all_equal(std::span(source, p.length), erased_);
        auto it = pages_.find(p.index);
        // Erased bytes into an absent page change nothing, so the page is not marked dirty.
        if (it == pages_.end() && erased_piece)
            continue;  // nothing changes
        if (it == pages_.end()) {
            // A new page: erased around the piece, and every byte written once.
            const page fresh = add_page(p.index)->second;
            std::uint8_t* cells = fresh.data() + p.offset;
            std::fill(fresh.data(), cells, erased_);
            // The old value of every byte in a new page is erased_.
            combine_with_value(cells, erased_, source, p.length, op);
            std::fill(cells + p.length, fresh.data() + fresh.size(), erased_);
        } else {
            combine(it->second.data() + p.offset, source, p.length, op);
            if (erased_piece)
                drop_if_erased(it);
        }
        dirty_.insert(p.index);
    }
}

void sparse_memory::write(std::uint64_t addr, std::span<const std::uint8_t> in)
{
    modify(addr, in, [](std::uint8_t, std::uint8_t b) { return b; });
}

void sparse_memory::program(std::uint64_t addr, std::span<const std::uint8_t> in)
{
    // ANDing with 0xFF leaves every cell as it was, so nothing is marked dirty.
    if (all_equal(in, 0xFF))
        return;  // programming 0xFF changes no cell
    modify(addr, in, [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a & b); });
}

void sparse_memory::fill(std::uint64_t begin, std::uint64_t end, std::uint8_t value)
{
    assert(begin <= end && end <= size_);
    for (std::uint64_t at = begin; at < end;) {
        const piece p = piece_at(at, end);
        at += p.length;
        auto it = pages_.find(p.index);
        if (value == erased_ && it == pages_.end())
            continue;  // already erased
        // Erasing a whole present page just drops it. it is valid here because absent pages were
        // skipped above.
        if (value == erased_ && p.length == page_length(p.index)) {
            drop(it);
        } else {
            it = materialise(p.index);
            std::fill_n(it->second.data() + p.offset, p.length, value);
            drop_if_erased(it);
        }
        dirty_.insert(p.index);
    }
}

void sparse_memory::erase_all()
{
    // Every present page is marked dirty before the map is cleared.
    for (const auto& [index, unused] : pages_)
        dirty_.insert(index);
    pages_.clear();
    pool_.release_all();
}

std::optional<std::uint64_t> sparse_memory::find_not(std::uint64_t begin, std::uint64_t end, std::uint8_t value) const
{
    assert(begin <= end && end <= size_);
    for (std::uint64_t at = begin; at < end;) {
        const piece p = piece_at(at, end);
        auto it = pages_.find(p.index);
        if (it == pages_.end()) {
            // An absent page holds only erased_, so it matches only when value equals erased_.
            if (erased_ != value)
                return at;
        } else {
            const auto first = it->second.begin() + static_cast<std::ptrdiff_t>(p.offset);
            const auto last = first + static_cast<std::ptrdiff_t>(p.length);
            const auto hit = std::find_if(first, last, [value](std::uint8_t b) { return b != value; });
            if (hit != last)
                return at + static_cast<std::uint64_t>(hit - first);
        }
        at += p.length;
    }
    return std::nullopt;
}

const sparse_memory::page* sparse_memory::page_at(std::uint64_t index) const
{
    auto it = pages_.find(index);
    return it == pages_.end() ? nullptr : &it->second;
}

bool sparse_memory::load_page(std::uint64_t index, std::span<const std::uint8_t> bytes)
{
    // Only a page in range with exactly its page length is accepted. All-erased input drops the
    // page instead of storing it.
    if (index >= page_count() || bytes.size() != page_length(index))
        return false;
    auto it = pages_.find(index);
    if (all_equal(bytes, erased_)) {
        if (it != pages_.end())
            drop(it);
        return true;
    }
    if (it == pages_.end())
        it = add_page(index);
    std::copy(bytes.begin(), bytes.end(), it->second.begin());
    return true;
}

}  // namespace vnt::sim
