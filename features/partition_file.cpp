/*
 * Saves the job block's partition table to a headerless file and loads such a file back into it.
 * Saving reads the table with load_partitions and packs the first count slots as 16-byte
 * little-endian records. Opening unpacks whole records from at most partition_file_buffer bytes
 * and writes them, with the new count, through store_partitions.
 */
#include "features/partition_file.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "core/bi_text.h"
#include "core/file_save/file_replacement.h"
#include "core/le_record.h"
#include "core/save_failure_text.h"
#include "features/partition_table.h"

namespace vnt {

namespace {

constexpr std::size_t max_file_size = max_partitions * partition_record_size;
constexpr std::uint32_t reserved_written = 0xFFFFFFFF;

constexpr bi_text no_partitions{"Not partition Files!", "没有分区表文件!"};
constexpr bi_text no_file{"Not select Files!", "没有选择文件!"};
constexpr bi_text saved{"Save partition Files = OK!", "保存分表文件成功!"};
constexpr bi_text save_failed{"Save partition Files = Fail!", "保存分表文件失败!"};
constexpr bi_text too_long{"partition >128 byte!", "partition >128 byte!"};

}  // namespace

log_line save_partition_file(const wusb_def& job, const std::filesystem::path& path)
{
    const partition_table table = load_partitions(job);
    if (table.count == 0)
        return {log_colour::ng, no_partitions.in(job)};
    if (path.empty())
        return {log_colour::ng, no_file.in(job)};

    // The buffer is zero-filled and holds 8 records of 16 bytes; only the first count records
    // reach the disk, so three partitions give a 48-byte file.
    std::array<std::uint8_t, max_file_size> bytes{};
    for (std::size_t i = 0; i < table.count; ++i) {
        std::uint8_t* record = bytes.data() + i * partition_record_size;
        store_le32(record, table.slots[i].start);
        store_le32(record + 4, table.slots[i].last);
        store_le32(record + 8, table.slots[i].used);
        // The table's own reserved value is not saved here.
        store_le32(record + 12, reserved_written);
    }
    if (const auto failure = replace_file(path, std::span(bytes).first(table.count * partition_record_size)))
        return {log_colour::ng, save_failed.in(job) + " " + save_failure_text(*failure, job.chinese())};
    return {log_colour::ok, saved.in(job)};
}

std::optional<log_line> open_partition_file(wusb_def& job, const std::filesystem::path& path)
{
    std::array<std::uint8_t, partition_file_buffer> buffer{};
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
    // A file that cannot be opened reads nothing, so it also ends here with the no-file message.
    const auto length = static_cast<std::size_t>(file.gcount());
    if (length == 0)
        return log_line{log_colour::ng, no_file.in(job)};

    partition_table table = load_partitions(job);
    // An over-long file clears the table (count 0, slots left as they were) before the refusal is
    // returned.
    if (length > max_file_size) {
        table.count = 0;
        store_partitions(job, table);
        return log_line{log_colour::ng, too_long.in(job)};
    }
    // Only whole records count: 40 bytes give count 2 and the last 8 bytes are dropped. Fewer than
    // 16 bytes give count 0, so an empty table is stored with no message. Slots past the new count
    // keep the values loaded from the job block.
    table.count = length / partition_record_size;
    for (std::size_t i = 0; i < table.count; ++i) {
        const std::uint8_t* record = buffer.data() + i * partition_record_size;
        table.slots[i] = {load_le32(record), load_le32(record + 4), load_le32(record + 8), load_le32(record + 12)};
    }
    store_partitions(job, table);
    return std::nullopt;
}

}  // namespace vnt
