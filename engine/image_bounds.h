// The chip image in UserBuff as the operations move it: whole 32 KiB blocks
// from offset 0 (the last one may reach past a small chip's end) and the
// security-register image right after the chip size. Every access stays
// inside the buffer whatever the job block says.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/device_record_check.h"
#include "core/wusb.h"

namespace vnt {

// The largest security-register image the programmer moves in one transfer.
inline constexpr std::uint32_t secreg_transfer_size = largest_secreg_size;

// True when the chip's blocks and its security-register image fit UserBuff.
bool image_fits_buffer(const wusb_def& job);

// Copies the image block at `offset` into `out` (0xFF past the buffer).
void copy_image_block(std::uint32_t offset, std::span<std::uint8_t> out);
// Stores `in` as the image block at `offset`, as far as the buffer reaches.
void store_image_block(std::uint32_t offset, std::span<const std::uint8_t> in);
// Stores the security registers just read (the first bytes of `in`) as the
// security-register image.
void store_secreg_image(std::span<const std::uint8_t> in);
// How many times the two above have stored chip data in the image buffer:
// a front end compares two counts to learn whether a read changed it.
std::uint64_t image_stores();
// The image offset of the first byte of `in` that differs from the image
// block at `offset`; nothing when the block matches.
std::optional<std::uint32_t> first_image_difference(std::uint32_t offset, std::span<const std::uint8_t> in);
// The first `length` bytes compared the same way.
std::optional<std::uint32_t> first_image_difference(std::uint32_t offset, std::span<const std::uint8_t> in,
                                                    std::uint32_t length);

// The security-register image of the current job: `secreg_size` bytes (at
// most one transfer) at the chip size; empty when it would leave the buffer.
std::span<std::uint8_t> secreg_image();

}  // namespace vnt
