// A byte array that only spends memory on pages holding something other
// than the erased value, so a 512 MiB chip that is mostly erased stays
// small. Pages touched since the last save are remembered for incremental
// persistence.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace vnt::sim {

// True when every byte equals value (true for no bytes); fast on long runs.
bool all_equal(std::span<const std::uint8_t> bytes, std::uint8_t value);

class sparse_memory {
public:
    static constexpr std::uint64_t page_size = 65536;
    using page = std::vector<std::uint8_t>;

    explicit sparse_memory(std::uint64_t size, std::uint8_t erased = 0xFF);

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
    std::optional<std::uint64_t> find_not(std::uint64_t begin, std::uint64_t end,
                                          std::uint8_t value) const;

    std::size_t allocated_pages() const { return pages_.size(); }

    // Persistence: pages changed since clear_dirty(); a null page is erased.
    const std::set<std::uint64_t>& dirty_pages() const { return dirty_; }
    const page* page_at(std::uint64_t index) const;
    void clear_dirty() { dirty_.clear(); }
    std::uint64_t page_count() const { return (size_ + page_size - 1) / page_size; }
    // Installs a stored page without marking it dirty; false when it does not fit.
    bool load_page(std::uint64_t index, std::span<const std::uint8_t> bytes);

private:
    template <typename Op>
    void modify(std::uint64_t addr, std::span<const std::uint8_t> in, Op op);
    std::uint64_t page_length(std::uint64_t index) const;
    page& materialise(std::uint64_t index);
    void drop_if_erased(std::uint64_t index);

    std::uint64_t size_;
    std::uint8_t erased_;
    std::map<std::uint64_t, page> pages_;
    std::set<std::uint64_t> dirty_;
};

}  // namespace vnt::sim
