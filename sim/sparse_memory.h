// A byte array that only spends memory on pages holding something other
// than the erased value, so a 512 MiB chip that is mostly erased stays
// small. Pages touched since the last save are remembered for incremental
// persistence. Page memory comes from a pool of large mappings, since
// writing a whole chip is the simulator's hottest path.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>

#include "sim/page_pool.h"

namespace vnt::sim {

// True when every byte equals value (true for no bytes); fast on long runs.
bool all_equal(std::span<const std::uint8_t> bytes, std::uint8_t value);

class sparse_memory {
public:
    static constexpr std::uint64_t page_size = 65536;
    // The bytes of a stored page: page_size of them, fewer in the last page.
    using page = std::span<std::uint8_t>;

    explicit sparse_memory(std::uint64_t size, std::uint8_t erased = 0xFF);
    sparse_memory(const sparse_memory&) = delete;
    sparse_memory& operator=(const sparse_memory&) = delete;

    std::uint64_t size() const { return size_; }
    std::uint8_t erased_value() const { return erased_; }

    // All ranges must lie inside the array; callers clip or wrap first.
    void read(std::uint64_t addr, std::span<std::uint8_t> out) const;
    // Replaces the bytes (EEPROM-like cells, RAM-like areas).
    void write(std::uint64_t addr, std::span<const std::uint8_t> in);
    // Flash programming: a cell can only go from 1 to 0, so the result is old AND new.
    void program(std::uint64_t addr, std::span<const std::uint8_t> in);
    void fill(std::uint64_t begin, std::uint64_t end, std::uint8_t value);
    void erase_all();

    // Address of the first byte in [begin, end) that differs from value.
    std::optional<std::uint64_t> find_not(std::uint64_t begin, std::uint64_t end, std::uint8_t value) const;

    std::size_t allocated_pages() const { return pages_.size(); }
    // Memory taken from the system for the stored pages, a bounded reserve included.
    std::size_t mapped_bytes() const { return pool_.mapped_bytes(); }

    // Persistence: pages changed since clear_dirty(); a null page is erased.
    const std::set<std::uint64_t>& dirty_pages() const { return dirty_; }
    const page* page_at(std::uint64_t index) const;
    void clear_dirty() { dirty_.clear(); }
    std::uint64_t page_count() const { return (size_ + page_size - 1) / page_size; }
    // Installs a stored page without marking it dirty; false when it does not fit.
    bool load_page(std::uint64_t index, std::span<const std::uint8_t> bytes);

private:
    using page_map = std::map<std::uint64_t, page>;

    // The part of [at, end) that lies in the page holding at.
    struct piece {
        std::uint64_t index;
        std::size_t offset;
        std::size_t length;
    };
    piece piece_at(std::uint64_t at, std::uint64_t end) const;

    template <typename Op>
    void modify(std::uint64_t addr, std::span<const std::uint8_t> in, Op op);
    std::uint64_t page_length(std::uint64_t index) const;
    // A page not stored before, with unspecified content.
    page_map::iterator add_page(std::uint64_t index);
    // The stored page, added erased when there was none.
    page_map::iterator materialise(std::uint64_t index);
    void drop(page_map::iterator it);
    void drop_if_erased(page_map::iterator it);

    std::uint64_t size_;
    std::uint8_t erased_;
    page_pool pool_{page_size};
    page_map pages_;
    std::set<std::uint64_t> dirty_;
};

}  // namespace vnt::sim
