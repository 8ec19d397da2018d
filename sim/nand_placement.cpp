#include "sim/nand_placement.h"

#include <algorithm>

namespace vnt::sim {

namespace {

// A range of chip blocks as the job gives it, cut to the chip.
block_range clipped(const chip& socket, std::uint32_t first, std::uint32_t end)
{
    const std::uint32_t count = socket.traits().block_count();
    return {std::min(first, count), std::min(end, count)};
}

// The programming block area; a job that leaves its last block 0 covers the chip.
block_range programming_area(const job_block& job, const chip& socket)
{
    const std::uint32_t last = job.get(job::area_last_block);
    return clipped(socket, job.get(job::area_start_block), last == 0 ? socket.traits().block_count() : last);
}

// The n-th (0-based) good block of the range.
std::optional<std::uint32_t> good_block(const chip& socket, block_range range, std::uint32_t n)
{
    for (std::uint32_t b = range.first; b < range.end; ++b)
        if (!socket.is_bad(b) && n-- == 0)
            return b;
    return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> nand_chip_block(const job_block& job, const chip& socket, std::uint32_t image_block)
{
    if (job.get(job::bad_block_mode) == 0) {
        const block_range area = programming_area(job, socket);
        if (image_block < area.first || image_block >= area.end)
            return std::nullopt;
        return good_block(socket, area, image_block - area.first);
    }
    const std::uint32_t partitions = std::min(job.get(job::partition_count), job::max_partitions);
    for (std::uint32_t i = 0; i < partitions; ++i) {
        const std::uint32_t start = job.get(job::partition_start, i);
        if (image_block >= start && image_block - start < job.get(job::partition_used, i))
            return good_block(socket, clipped(socket, start, job.get(job::partition_last, i)), image_block - start);
    }
    return std::nullopt;
}

block_range nand_erase_range(const job_block& job, const chip& socket)
{
    if (job.get(job::erase_area) == 0)
        return {0, socket.traits().block_count()};
    return programming_area(job, socket);
}

}  // namespace vnt::sim
