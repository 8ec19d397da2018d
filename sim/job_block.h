// The job block (2048 bytes, sent with group 15) as the programmer reads it.
// The offsets are the programmer's own copy of the block's published layout,
// kept apart from the host's record on purpose: a wrong offset on either
// side then shows as a difference (sim/tests/job_layout_test.cpp compares
// the two field by field) instead of passing every end-to-end test.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "sim/protocol.h"

namespace vnt::sim {

// A little-endian field of 1, 2 or 4 bytes.
struct job_field {
    std::string_view name;
    std::uint16_t offset;
    std::uint8_t width;
};

namespace job {
inline constexpr job_field chip_type{"chip_type", 52, 1};  // interface family, chip_family codes; 5 MCU
inline constexpr job_field chip_size{"chip_size", 64, 4};
inline constexpr job_field nand_page_size{"nand_page_size", 412, 2};  // 0 until NAND geometry is set
inline constexpr job_field nand_block_size{"nand_block_size", 416, 4};
inline constexpr job_field area_start_block{"area_start_block", 424, 2};
inline constexpr job_field area_last_block{"area_last_block", 426, 2};  // one past the area
inline constexpr job_field read_ecc_action{"read_ecc_action", 431, 1};  // 0 ignore, other abort
inline constexpr job_field bad_block_mode{"bad_block_mode", 432, 1};    // 0 skip, 1 partitions
inline constexpr job_field erase_area{"erase_area", 440, 1};            // 0 all blocks, other the area
inline constexpr job_field ignore_invalid{"ignore_invalid", 441, 1};    // erase passes bad blocks by
inline constexpr job_field mark_invalid{"mark_invalid", 442, 1};        // a failing block is marked bad
// Partition 0 of eight; partition i is `width` * i bytes further on.
inline constexpr job_field partition_start{"partition_start", 448, 4};
inline constexpr job_field partition_last{"partition_last", 480, 4};  // one past the partition
inline constexpr job_field partition_used{"partition_used", 512, 4};
inline constexpr job_field partition_count{"partition_count", 576, 4};

inline constexpr std::array fields{chip_type,       chip_size,       nand_page_size, nand_block_size, area_start_block,
                                   area_last_block, read_ecc_action, bad_block_mode, erase_area,      ignore_invalid,
                                   mark_invalid,    partition_start, partition_last, partition_used,  partition_count};
inline constexpr std::uint32_t max_partitions = 8;

inline constexpr std::uint8_t type_mcu = 5;
}  // namespace job

class job_block {
public:
    // Takes the first 2048 bytes (fewer leave the rest as it was).
    void assign(std::span<const std::uint8_t> bytes);
    void clear() { bytes_.fill(0); }
    std::span<const std::uint8_t, job_block_size> bytes() const { return bytes_; }

    std::uint32_t get(const job_field& field) const;
    // Entry `index` of a table whose entry 0 is `first`.
    std::uint32_t get(const job_field& first, std::uint32_t index) const;

private:
    std::array<std::uint8_t, job_block_size> bytes_{};
};

}  // namespace vnt::sim
