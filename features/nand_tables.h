// NAND geometry and bad-block defaults of the job block for the SPI NAND
// parts we know, set whenever an SPI NAND device becomes current.
//
// NAND area of the job block: 412 u16 page size, 414 u16 spare bytes,
// 416 u32 block size, 420 u16 page size, 422 0, 423 auto block area,
// 424/426/428 u16 start block, last block, block count, 430/431 ECC failure
// action on verify/read, 432 bad-block mode, 433 on-chip ECC (1 on, 0 off,
// other: none), 434 max bit errors, 436 u16 ECC frame, 438 u16 programming
// page size, 440 erase area, 441 ignore invalid blocks on erase, 442 mark
// failing blocks, 443 check boot blocks, 444 partition table, 580/582 u16
// boot area start and block count.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/wusb.h"

namespace vnt {

namespace nand {
inline constexpr std::size_t page_size = 412;
inline constexpr std::size_t spare_size = 414;
inline constexpr std::size_t block_size = 416;
inline constexpr std::size_t page_size_copy = 420;
inline constexpr std::size_t zero_422 = 422;
inline constexpr std::size_t auto_area = 423;
inline constexpr std::size_t start_block = 424;
inline constexpr std::size_t last_block = 426;
inline constexpr std::size_t block_count = 428;
inline constexpr std::size_t verify_ecc_fail = 430;
inline constexpr std::size_t read_ecc_fail = 431;
inline constexpr std::size_t bad_block_mode = 432;
inline constexpr std::size_t on_chip_ecc = 433;
inline constexpr std::size_t max_bit_errors = 434;
inline constexpr std::size_t ecc_frame = 436;
inline constexpr std::size_t program_page_size = 438;
inline constexpr std::size_t erase_area = 440;
inline constexpr std::size_t ignore_invalid = 441;
inline constexpr std::size_t mark_invalid = 442;
inline constexpr std::size_t check_boot = 443;
inline constexpr std::size_t boot_start = 580;
inline constexpr std::size_t boot_count = 582;
}  // namespace nand

// 0 = the NAND fields were set; 1 = not an SPI NAND device, a page size
// other than 2048 and 4096, or a maker without a table whose device record
// gave no geometry (nothing further set). Macronix and Winbond parts take
// their geometry from the built-in tables, other makers' parts keep the
// geometry the device record put into the block.
int MXIC_Nand_To_Workdata(wusb_def& job);
// The same for Winbond parts; a part not in the table keeps its geometry.
int Winbond_Nand_To_Workdata(wusb_def& job);

}  // namespace vnt
