/*
 * Keeps the NAND partition table in the job block and applies the dialogs' rules to it. Each call
 * loads the whole table with load_partitions, changes the copy and writes all eight slots and the
 * count back with store_partitions, so nothing is cached between calls. Add and edit share one
 * check that parses the three boxes and refuses empty, reversed, oversized or overlapping ranges.
 * The table is then re-sorted by start block, so grid rows follow block order.
 */
#include "features/partition_table.h"

#include <algorithm>

#include "core/bi_text.h"
#include "core/decimal_text.h"
#include "core/hex_text.h"
#include "core/text_convert.h"

namespace vnt {

namespace {

// Four arrays of eight u32 follow the 4 bytes at table_offset: starts at 448, lasts at 480, used
// at 512 and reserved at 544. The count word is at 576.
constexpr std::size_t table_offset = 444;
constexpr std::size_t starts_offset = table_offset + 4;
constexpr std::size_t lasts_offset = table_offset + 36;
constexpr std::size_t used_offset = table_offset + 68;
constexpr std::size_t reserved_offset = table_offset + 100;
constexpr std::size_t count_offset = table_offset + 132;

constexpr bi_text start_empty{"Start blocks is NULL!", "开始块是空的!"};
constexpr bi_text last_empty{"last blocks is NULL!", "最后一块是空的!"};
constexpr bi_text used_empty{"used blocks is NULL!", "使用块是空的!"};
constexpr bi_text start_not_below_last{"(Start block) cannot be greater than (last block)!",
                                       "(开始块)不能大于(最后-块)!"};
constexpr bi_text used_too_big{"(Used block) too much space!", "(使用块)选用太多空间!"};
constexpr bi_text overlaps{"select blocks is repeated!", "选择的块地址是重复的!"};
constexpr bi_text table_full{"Partition table is full (8 partitions)!", "分区表已满(最多8个分区)!"};

std::uint32_t parse_blocks(std::string_view text, bool hex)
{
    const std::string upper = aA_str(text);
    return hex ? hexToInt(upper) : sysDecToInt(upper);
}

// Checks the input against the table, leaving out slot `skip`; the refusal
// or the new start, last and used blocks.
std::optional<std::string> check(const wusb_def& job, const partition_table& table, std::size_t skip,
                                 const partition_input& input, partition& out)
{
    if (input.start.empty())
        return start_empty.in(job);
    if (input.last.empty())
        return last_empty.in(job);
    if (input.used.empty())
        return used_empty.in(job);
    out.start = parse_blocks(input.start, input.hex);
    out.last = parse_blocks(input.last, input.hex);
    out.used = parse_blocks(input.used, input.hex);
    // last is one past the end, so equal values would mean an empty partition and are refused too:
    // start 10, last 10 fails.
    if (out.last <= out.start)
        return start_not_below_last.in(job);
    // used must fit the range: start 10, last 20 allows used up to 10.
    if (out.used > out.last - out.start)
        return used_too_big.in(job);
    // Ranges are half-open, so two overlap when the larger start lies below the smaller last.
    // [10,20) and [20,30) pass; [10,20) and [15,25) are refused.
    for (std::size_t i = 0; i < table.count; ++i) {
        const partition& other = table.slots[i];
        if (i != skip && std::max(out.start, other.start) < std::min(out.last, other.last))
            return overlaps.in(job);
    }
    return std::nullopt;
}

void sort_by_start(partition_table& table)
{
    // The sort is stable, so partitions with equal starts keep their order; slots past count are
    // left alone.
    std::stable_sort(table.slots.begin(), table.slots.begin() + static_cast<std::ptrdiff_t>(table.count),
                     [](const partition& a, const partition& b) { return a.start < b.start; });
}

std::string block_text(std::uint32_t blocks) { return std::to_string(blocks) + "(0x" + decTo4Hex(blocks) + ")"; }

}  // namespace

partition_table load_partitions(const wusb_def& job)
{
    partition_table table;
    for (std::size_t i = 0; i < max_partitions; ++i) {
        table.slots[i] = {job.u32(starts_offset + 4 * i), job.u32(lasts_offset + 4 * i), job.u32(used_offset + 4 * i),
                          job.u32(reserved_offset + 4 * i)};
    }
    // A count above eight is clamped: a stored 200 loads as 8.
    table.count = std::min<std::size_t>(job.u32(count_offset), max_partitions);
    return table;
}

void store_partitions(wusb_def& job, const partition_table& table)
{
    // All eight slots are written, not just the first count, so a slot past count keeps whatever
    // it last held unless the caller clears it.
    for (std::size_t i = 0; i < max_partitions; ++i) {
        job.put_u32(starts_offset + 4 * i, table.slots[i].start);
        job.put_u32(lasts_offset + 4 * i, table.slots[i].last);
        job.put_u32(used_offset + 4 * i, table.slots[i].used);
        job.put_u32(reserved_offset + 4 * i, table.slots[i].reserved);
    }
    job.put_u32(count_offset, static_cast<std::uint32_t>(table.count));
}

std::optional<std::string> add_partition(wusb_def& job, const partition_input& input)
{
    partition_table table = load_partitions(job);
    if (table.count == max_partitions)
        return table_full.in(job);
    partition& slot = table.slots[table.count];
    // The new entry starts as a copy of the free slot, so it keeps that slot's reserved word. skip
    // = max_partitions excludes no slot from the overlap check.
    partition entry = slot;
    if (auto refusal = check(job, table, max_partitions, input, entry))
        return refusal;
    slot = entry;
    ++table.count;
    sort_by_start(table);
    store_partitions(job, table);
    return std::nullopt;
}

std::optional<std::string> edit_partition(wusb_def& job, std::size_t selected, const partition_input& input)
{
    partition_table table = load_partitions(job);
    if (selected == 0 || selected > table.count)
        return std::nullopt;  // nothing selected: the dialog just closes
    partition& slot = table.slots[selected - 1];
    partition entry = slot;
    // Skipping the edited slot lets a partition be resized over its own old range.
    if (auto refusal = check(job, table, selected - 1, input, entry))
        return refusal;
    slot = entry;
    sort_by_start(table);
    store_partitions(job, table);
    return std::nullopt;
}

bool delete_partition(wusb_def& job, std::size_t selected)
{
    partition_table table = load_partitions(job);
    const bool selection_valid = selected >= 1 && selected <= table.count;
    if (table.count == 0 || (table.count > 1 && !selection_valid))
        return false;
    const std::size_t index = table.count == 1 ? 0 : selected - 1;
    // Moves the later slots down one place. With count 3 and selected 2, the slot at index 2 moves
    // to index 1; index 2 is then zeroed and count becomes 2.
    std::move(table.slots.begin() + static_cast<std::ptrdiff_t>(index + 1),
              table.slots.begin() + static_cast<std::ptrdiff_t>(table.count),
              table.slots.begin() + static_cast<std::ptrdiff_t>(index));
    --table.count;
    table.slots[table.count] = {};
    store_partitions(job, table);
    return true;
}

std::size_t partition_row_selection(const wusb_def& job, std::size_t row)
{
    return row < load_partitions(job).count ? row + 1 : 0;
}

std::array<std::string, 5> partition_row_cells(const wusb_def& job, std::size_t row)
{
    const partition_table table = load_partitions(job);
    if (row >= table.count)
        return {};
    const partition& entry = table.slots[row];
    // The NO cell shows the zero-based row, while selections are one-based.
    return {std::to_string(row), block_text(entry.start), block_text(entry.last), block_text(entry.used), {}};
}

}  // namespace vnt
