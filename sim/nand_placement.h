// Where the simulated programmer puts the image blocks of an SPI NAND job on
// a chip with bad blocks, and which blocks its erase covers (the rule is in
// sim/README.md). Image block k is the k-th block-sized piece of the image,
// at byte address k * block size of the object commands.
#pragma once

#include <cstdint>
#include <optional>

#include "sim/chip.h"
#include "sim/job_block.h"

namespace vnt::sim {

struct block_range {
    std::uint32_t first = 0;
    std::uint32_t end = 0;  // one past the last
};

// The chip block that takes image block `image_block`; nothing when the job
// gives it no good block (past the last good block of the programming area,
// outside every partition, or a partition short of good blocks).
std::optional<std::uint32_t> nand_chip_block(const job_block& job, const chip& socket, std::uint32_t image_block);

// The blocks an erase or blank check covers: all blocks of the chip, or the
// programming block area when byte 440 asks for it.
block_range nand_erase_range(const job_block& job, const chip& socket);

}  // namespace vnt::sim
