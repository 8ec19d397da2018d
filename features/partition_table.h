// The NAND partition table of the job block (a partition_def record at
// byte 444: start, last (one past) and used blocks and a reserved word for
// eight partitions, and their count) and the rules of the add, edit and
// delete dialogs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/wusb.h"

namespace vnt {

inline constexpr std::size_t max_partitions = 8;

struct partition {
    std::uint32_t start = 0;
    std::uint32_t last = 0;  // one past the partition's last block
    std::uint32_t used = 0;
    std::uint32_t reserved = 0;

    friend bool operator==(const partition&, const partition&) = default;
};

struct partition_table {
    std::array<partition, max_partitions> slots{};
    std::size_t count = 0;  // at most 8, whatever the job block holds
};

partition_table load_partitions(const wusb_def& job);
void store_partitions(wusb_def& job, const partition_table& table);

// The three boxes of the add and edit dialogs, as typed.
struct partition_input {
    std::string_view start;
    std::string_view last;
    std::string_view used;
    bool hex = false;  // "HEX" chosen instead of "DEC"
};

// Adds a partition and sorts the table by start block; returns the
// refusal (in the job block's language), or nothing when it was added.
std::optional<std::string> add_partition(wusb_def& job, const partition_input& input);
// Replaces the selected partition (`selected` = row + 1, 0 = none) and sorts.
std::optional<std::string> edit_partition(wusb_def& job, std::size_t selected, const partition_input& input);
// "Delete": a single partition goes whether or not it is selected; of
// several only the selected one. Returns whether one was removed.
bool delete_partition(wusb_def& job, std::size_t selected);

// The selection after a click on grid row `row`: row + 1 when it holds a
// partition, else 0.
std::size_t partition_row_selection(const wusb_def& job, std::size_t row);
// The grid cells of a row: "NO", start, last, used as "10(0x000A)", and the
// empty "Reserved" cell; all empty from the count on.
std::array<std::string, 5> partition_row_cells(const wusb_def& job, std::size_t row);

}  // namespace vnt
