/*
 * Every image access goes through image_part, which clips an offset and a length to UserBuff, so
 * copies, stores, comparisons and the security-register span never leave the buffer. A shared
 * atomic counter records each store so that a front end can tell whether the image changed.
 */
#include "engine/image_bounds.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/globals.h"

namespace vnt {

namespace {

// Both store functions raise it, even when clipping leaves nothing to store.
std::atomic<std::uint64_t> stores{0};

std::span<std::uint8_t> image_part(std::uint64_t offset, std::uint64_t length)
{
    // An offset at or past the end gives an empty span, and otherwise the length is cut to what
    // remains. For example, a 64 KiB buffer with offset 60 KiB and length 32 KiB gives 4 KiB.
    if (offset >= UserBuff.size())
        return {};
    const std::uint64_t n = std::min<std::uint64_t>(length, UserBuff.size() - offset);
    return std::span(UserBuff).subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(n));
}

}  // namespace

bool image_fits_buffer(const wusb_def& job)
{
    // Rounds the chip size up to whole blocks. A 40 KiB chip with 32 KiB blocks needs 64 KiB, plus
    // room for one security-register transfer.
    const std::uint64_t blocks = (std::uint64_t{job.chip_size()} + block_size - 1) / block_size * block_size;
    return blocks + secreg_transfer_size <= UserBuff.size();
}

void copy_image_block(std::uint32_t offset, std::span<std::uint8_t> out)
{
    const auto part = image_part(offset, out.size());
    std::memcpy(out.data(), part.data(), part.size());
    // Bytes the buffer could not supply are filled with 0xFF.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(part.size()), out.end(), std::uint8_t{0xFF});
}

void store_image_block(std::uint32_t offset, std::span<const std::uint8_t> in)
{
    const auto part = image_part(offset, in.size());
    std::memcpy(part.data(), in.data(), part.size());
    ++stores;
}

void store_secreg_image(std::span<const std::uint8_t> in)
{
    const auto image = secreg_image();
    if (image.empty())
        return;
    std::copy_n(in.begin(), std::min(image.size(), in.size()), image.begin());
    ++stores;
}

std::uint64_t image_stores() { return stores; }

std::optional<std::uint32_t> first_image_difference(std::uint32_t offset, std::span<const std::uint8_t> in)
{
    return first_image_difference(offset, in, static_cast<std::uint32_t>(in.size()));
}

std::optional<std::uint32_t> first_image_difference(std::uint32_t offset, std::span<const std::uint8_t> in,
                                                    std::uint32_t length)
{
    // When the buffer ends before `length` bytes, a short image that matches reports the offset
    // where the image ran out.
    const auto read = in.first(std::min<std::size_t>(length, in.size()));
    const auto image = image_part(offset, read.size());
    if (image.size() == read.size() && std::memcmp(image.data(), read.data(), read.size()) == 0)
        return std::nullopt;
    const auto [at, _] = std::mismatch(image.begin(), image.end(), read.begin());
    return offset + static_cast<std::uint32_t>(at - image.begin());
}

std::span<std::uint8_t> secreg_image()
{
    // Returns an empty span, not a shorter one, when the register image would cross the end of
    // UserBuff.
    const std::uint32_t size = std::min(wusb.secreg_size(), secreg_transfer_size);
    const auto part = image_part(wusb.chip_size(), size);
    return part.size() == size ? part : std::span<std::uint8_t>{};
}

}  // namespace vnt
