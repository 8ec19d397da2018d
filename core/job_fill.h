// Moving the selected chip and the persistent options between the database
// records (`fhead`, `manuf`, `devi`) and the job block `wusb`, and clearing
// the image buffer for a newly selected chip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/wusb.h"

namespace vnt {

// Serial-number settings every device selection starts with.
inline constexpr std::uint8_t sn_default_size = 2;
inline constexpr std::uint32_t sn_default_step = 1;
inline constexpr std::uint32_t sn_default_addr = 32;
inline constexpr std::uint32_t sn_default_count = 10000;

// Fills `wusb` from `fhead`, `manuf` and `devi`. Leaves `cfg_bytes` (the
// caller sets them once the configuration file is loaded), the NAND area and
// the UID area alone.
void fhead_devive_manuf_to_wusb();

// Copies the seven persistent options of `wusb` back into `fhead`.
void wusb_to_fhead();

// Sets the chip's main image to 0xFF, and its security-register area too
// when both `clear_buff` and `secreg_on` are 1. Never goes past `image`.
// Returns the number of bytes cleared.
std::size_t clear_image_buffer(const wusb_def& job, std::span<std::uint8_t> image);

// The same on `wusb` and `UserBuff`; run after the fill routine.
std::size_t clear_image_buffer();

}  // namespace vnt
