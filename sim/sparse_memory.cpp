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

sparse_memory::sparse_memory(std::uint64_t size, std::uint8_t erased) : size_(size), erased_(erased) {}

std::uint64_t sparse_memory::page_length(std::uint64_t index) const
{
    return std::min(page_size, size_ - index * page_size);
}

sparse_memory::page& sparse_memory::materialise(std::uint64_t index)
{
    auto it = pages_.find(index);
    if (it == pages_.end())
        it = pages_.emplace(index, page(page_length(index), erased_)).first;
    return it->second;
}

void sparse_memory::drop_if_erased(std::uint64_t index)
{
    auto it = pages_.find(index);
    if (it == pages_.end())
        return;
    if (all_equal(it->second, erased_))
        pages_.erase(it);
}

void sparse_memory::read(std::uint64_t addr, std::span<std::uint8_t> out) const
{
    assert(addr <= size_ && out.size() <= size_ - addr);
    std::size_t done = 0;
    while (done < out.size()) {
        const std::uint64_t at = addr + done;
        const std::uint64_t index = at / page_size;
        const std::uint64_t offset = at % page_size;
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::uint64_t>(page_length(index) - offset, out.size() - done));
        auto it = pages_.find(index);
        if (it == pages_.end())
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(done), n, erased_);
        else
            std::copy_n(it->second.begin() + static_cast<std::ptrdiff_t>(offset), n,
                        out.begin() + static_cast<std::ptrdiff_t>(done));
        done += n;
    }
}

template <typename Op>
void sparse_memory::modify(std::uint64_t addr, std::span<const std::uint8_t> in, Op op)
{
    assert(addr <= size_ && in.size() <= size_ - addr);
    std::size_t done = 0;
    while (done < in.size()) {
        const std::uint64_t at = addr + done;
        const std::uint64_t index = at / page_size;
        const std::uint64_t offset = at % page_size;
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::uint64_t>(page_length(index) - offset, in.size() - done));
        const auto chunk = in.subspan(done, n);
        const bool absent = !pages_.contains(index);
        const bool no_effect = absent && all_equal(chunk, erased_);
        if (!no_effect) {
            std::uint8_t* cells = materialise(index).data() + offset;
            const std::uint8_t* source = chunk.data();
            for (std::size_t i = 0; i < n; ++i)
                cells[i] = op(cells[i], source[i]);
            // Only a chunk of erased bytes can leave the whole page erased.
            if (all_equal(chunk, erased_))
                drop_if_erased(index);
            dirty_.insert(index);
        }
        done += n;
    }
}

void sparse_memory::write(std::uint64_t addr, std::span<const std::uint8_t> in)
{
    modify(addr, in, [](std::uint8_t, std::uint8_t b) { return b; });
}

void sparse_memory::program(std::uint64_t addr, std::span<const std::uint8_t> in)
{
    if (all_equal(in, 0xFF))
        return;  // programming 0xFF changes no cell
    modify(addr, in, [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a & b); });
}

void sparse_memory::fill(std::uint64_t begin, std::uint64_t end, std::uint8_t value)
{
    assert(begin <= end && end <= size_);
    std::uint64_t at = begin;
    while (at < end) {
        const std::uint64_t index = at / page_size;
        const std::uint64_t offset = at % page_size;
        const std::uint64_t n = std::min(page_length(index) - offset, end - at);
        const bool whole_page = offset == 0 && n == page_length(index);
        if (value == erased_ && whole_page) {
            if (pages_.erase(index) != 0)
                dirty_.insert(index);
        } else if (value != erased_ || pages_.contains(index)) {
            page& p = materialise(index);
            std::fill_n(p.begin() + static_cast<std::ptrdiff_t>(offset), n, value);
            drop_if_erased(index);
            dirty_.insert(index);
        }
        at += n;
    }
}

void sparse_memory::erase_all()
{
    for (const auto& [index, unused] : pages_)
        dirty_.insert(index);
    pages_.clear();
}

std::optional<std::uint64_t> sparse_memory::find_not(std::uint64_t begin, std::uint64_t end,
                                                     std::uint8_t value) const
{
    assert(begin <= end && end <= size_);
    std::uint64_t at = begin;
    while (at < end) {
        const std::uint64_t index = at / page_size;
        const std::uint64_t offset = at % page_size;
        const std::uint64_t n = std::min(page_length(index) - offset, end - at);
        auto it = pages_.find(index);
        if (it == pages_.end()) {
            if (erased_ != value)
                return at;
        } else {
            const auto first = it->second.begin() + static_cast<std::ptrdiff_t>(offset);
            const auto hit = std::find_if(first, first + static_cast<std::ptrdiff_t>(n),
                                          [value](std::uint8_t b) { return b != value; });
            if (hit != first + static_cast<std::ptrdiff_t>(n))
                return at + static_cast<std::uint64_t>(hit - first);
        }
        at += n;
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
    if (index >= page_count() || bytes.size() != page_length(index))
        return false;
    pages_[index].assign(bytes.begin(), bytes.end());
    drop_if_erased(index);
    return true;
}

}  // namespace vnt::sim
