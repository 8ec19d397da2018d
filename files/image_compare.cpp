/*
 * Reads a binary or HEX file into a vector laid out from address 0, as a loaded buffer would be,
 * and compares such a vector with the image byte by byte over their common length. A HEX file is
 * read twice: first with no image, to learn its extent, then into a 0xFF-filled vector of that
 * size capped at capacity.
 */
#include "files/image_compare.h"

#include <algorithm>
#include <system_error>

#include "files/bin_file.h"
#include "files/hex_reader.h"
#include "files/image_commands.h"

namespace vnt {
namespace {

file_reference read_bin_reference(const std::filesystem::path& path, std::uint32_t capacity, bool chinese)
{
    file_reference reference;
    std::error_code error;
    // When file_size reports an error its result is not used; only an error-free size of 0 gives
    // the "empty" message.
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > 0) {
        reference.bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(size, capacity)));
        // read is true only when all the bytes asked for arrived. A file longer than capacity
        // still yields its first capacity bytes and is marked longer.
        reference.read = read_bin_file(path, reference.bytes).length == reference.bytes.size();
        reference.longer = size > capacity;
    }
    if (!reference.read) {
        reference.bytes = {};
        reference.error = !error && size == 0 ? (chinese ? "文件为空" : "The file is empty")
                                              : (chinese ? "无法打开或读取文件" : "The file cannot be opened or read");
    }
    return reference;
}

file_reference read_hex_reference(const std::filesystem::path& path, std::uint32_t capacity, bool chinese)
{
    file_reference reference;
    // The first pass only finds how far the data reaches.
    const hex_read_result extent = read_hex_file(path, {});
    if (extent.error != hex_error::none) {
        reference.error = hex_error_text(extent, chinese);
        return reference;
    }
    // For data only at 0x8000 to 0x80FF, data_top is 0x8100. The vector then holds 0x8100 bytes,
    // the first 0x8000 of them left 0xFF, and start becomes 0x8000.
    reference.bytes.assign(static_cast<std::size_t>(std::min<std::uint64_t>(extent.data_top, capacity)), 0xFF);
    // The reader writes only inside the vector, so data past capacity is dropped here and shows
    // only through longer.
    const hex_read_result read = read_hex_file(path, reference.bytes);
    if (read.error != hex_error::none) {
        reference.bytes = {};
        reference.error = hex_error_text(read, chinese);
        return reference;
    }
    reference.read = true;
    reference.longer = extent.data_top > capacity;
    reference.start = extent.data_bottom;
    reference.end_record = extent.end_record;
    return reference;
}

}  // namespace

std::optional<std::uint32_t> first_difference(std::span<const std::uint8_t> image,
                                              std::span<const std::uint8_t> reference, std::size_t from)
{
    const std::size_t end = std::min(image.size(), reference.size());
    if (from >= end)
        return std::nullopt;
    const auto differs = std::mismatch(reference.begin() + static_cast<std::ptrdiff_t>(from),
                                       reference.begin() + static_cast<std::ptrdiff_t>(end),
                                       image.begin() + static_cast<std::ptrdiff_t>(from));
    if (differs.first == reference.begin() + static_cast<std::ptrdiff_t>(end))
        return std::nullopt;
    // The mismatch position is counted from the reference's start, so the result is an absolute
    // address.
    return static_cast<std::uint32_t>(differs.first - reference.begin());
}

file_reference read_reference(const std::filesystem::path& path, bool hex, std::uint32_t capacity, bool chinese)
{
    return hex ? read_hex_reference(path, capacity, chinese) : read_bin_reference(path, capacity, chinese);
}

std::uint64_t count_differences(std::span<const std::uint8_t> image, std::span<const std::uint8_t> reference)
{
    const std::size_t end = std::min(image.size(), reference.size());
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < end; ++i)
        count += image[i] != reference[i];
    return count;
}

std::optional<std::uint32_t> next_difference(std::span<const std::uint8_t> image,
                                             std::span<const std::uint8_t> reference, std::uint32_t from)
{
    if (const auto after = first_difference(image, reference, std::size_t{from} + 1))
        return after;
    // Wraps round: with differences at 5 and 9 and from 9, the search after 9 finds nothing and 5
    // is returned. A sole difference at from returns from itself.
    return first_difference(image, reference, 0);
}

}  // namespace vnt
