// What the "Nand Flash Options" dialog shows, and its two settings that
// change the job block: the bad-block mode and the on-chip ECC.
#pragma once

#include <cstdint>
#include <string>

#include "core/wusb.h"

namespace vnt {

enum class nand_ecc_choice {
    disable,  // "Disable": frame size "512" and max bit errors "2" shown
    enable,   // "Enable": the two ECC-failure lists shown
    none,     // "<None>", list disabled: the chip has no on-chip ECC
};

struct nand_options_view {
    bool partition_mode = false;       // "Multiple Partitions (With Skip IB)"
    bool edit_delete_enabled = false;  // partition mode with entries
    std::string page_size_text;        // "2048(2KB)", "4096(4KB)" or "error : <n>"
    std::string marker_location_text;  // "800H", "1000H" (first spare byte)
    nand_ecc_choice ecc = nand_ecc_choice::none;
    int verify_ecc_fail_item = 0;  // 0 "Ingoer and continue", 1 "abort"
    int read_ecc_fail_item = 0;
    std::string spare_text;  // "64 Byte"
    std::string block_text;  // "131072(128KByte)"
    bool auto_setting = false;
    std::string start_block, last_block, block_count;
    bool block_area_enabled = false;  // only without "Auto Setting"
    int erase_area_item = 0;          // 0 all blocks, 1 start -> last
    bool ignore_invalid = false, mark_invalid = false, check_boot = false;
    std::string boot_start, boot_count;
};

nand_options_view nand_options(const wusb_def& job);

// Mode list changed: byte 432 toggles between 0 and 1.
void toggle_nand_mode(wusb_def& job);
// On-chip ECC list changed: byte 433 toggles between 1 and 0.
void toggle_nand_ecc(wusb_def& job);

}  // namespace vnt
