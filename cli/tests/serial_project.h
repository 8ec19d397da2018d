// Turns serial numbers on in a saved project, as the window's serial-number
// dialog would have before its Save Project.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "cli_fixture.h"
#include "core/le_record.h"
#include "files/project_file.h"

namespace vnt::cli::test {

// The settings set_serial_numbers writes into a project's job block; each field is stored at a
// fixed offset.
struct project_serials {
    std::uint8_t width;
    std::array<std::uint8_t, 4> start;  // least significant byte first
    std::uint32_t step;
    std::uint32_t address;
    std::uint32_t quantity;
};

// Edits the project on disk in place, leaving every byte outside the block's job fields and
// checksum as read.
inline void set_serial_numbers(const fs::path& project, const project_serials& serials)
{
    auto bytes = read_file(project);
    // ASSERT_GT returns from this function on failure, so a file no longer than the tail is never
    // rewritten.
    ASSERT_GT(bytes.size(), project_tail_size);
    // The block starts project_tail_size bytes before the end and runs through the four checksum
    // bytes at project_sum_offset.
    const auto block = std::span(bytes).subspan(bytes.size() - project_tail_size, project_sum_offset + 4);
    // XORS_V5P is applied before the job bytes are read and again before the write back, so the
    // edits are made on the form it yields.
    XORS_V5P(block);
    std::vector<std::uint8_t> job(block.begin(), block.end());
    job[100] = 1;
    job[101] = serials.width;
    std::ranges::copy(serials.start, job.begin() + 104);
    store_le32(&job[120], serials.step);
    store_le32(&job[124], serials.address);
    store_le32(&job[128], serials.quantity);
    // The checksum is the plain byte sum of the first project_sum_span job bytes, taken after the
    // field writes so it covers the new values.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < project_sum_span; ++i)
        sum += job[i];
    store_le32(&job[project_sum_offset], sum);
    std::ranges::copy(job, block.begin());
    XORS_V5P(block);
    write_file(project, bytes);
}

}  // namespace vnt::cli::test
