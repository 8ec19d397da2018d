// The NAND partition file reader and the grid that shows what it loaded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/wusb.h"
#include "features/partition_file.h"
#include "features/partition_table.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/scratch_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using vnt::fuzz::require;
    // The whole fuzz input becomes the file, so sizes between multiples of the record size reach
    // the reader too; a size of 0 writes an empty file.
    const auto path = vnt::fuzz::write_scratch_file("partitions.bin", std::span(data, size));
    vnt::wusb_def job;
    // A copy of the untouched job, so the empty-file case can compare bytes after the open.
    const vnt::wusb_def before = job;
    const auto refusal = vnt::open_partition_file(job, path);

    // Loaded whether or not the open was refused, so the table shows what a refusal leaves in the
    // job.
    const vnt::partition_table table = vnt::load_partitions(job);
    require(table.count <= vnt::max_partitions, "the table holds at most eight partitions");
    if (size == 0) {
        require(refusal.has_value() && std::ranges::equal(job.bytes(), before.bytes()),
                "an empty file is refused and changes nothing");
    } else if (size <= vnt::max_partitions * vnt::partition_record_size) {
        // Integer division drops a trailing partial record, so a file one and a half records long
        // must load one row.
        require(!refusal && table.count == size / vnt::partition_record_size, "each whole record is loaded");
    } else {
        require(refusal.has_value() && table.count == 0, "a longer file is refused and empties the table");
    }
    for (std::size_t row = 0; row < vnt::max_partitions; ++row) {
        // Called for every row up to the maximum, loaded or not; its cells go unchecked, and only
        // the selection is compared.
        vnt::partition_row_cells(job, row);
        require((vnt::partition_row_selection(job, row) != 0) == (row < table.count), "only loaded rows select");
    }
    return 0;
}
