/*
 * Writes a merged image to a file either as raw bytes or as Intel HEX text, each through
 * file_replacement, and returns a save_failure when the save does not succeed. HEX text is built
 * one hex_slice of image bytes at a time in a single reused string, so the whole text is never
 * held in memory at once.
 */
#include "combination/merge/image_writer.h"

#include <algorithm>

#include "combination/merge/hex_records.h"
#include "core/file_save/file_replacement.h"

namespace vnt::combination {
namespace {

// Image bytes formatted per write: 4096 records, about 176 KiB of text.
constexpr std::size_t hex_slice = 4096 * hex_record_bytes;

}  // namespace

std::optional<save_failure> write_binary_image(const std::string& path, std::span<const std::uint8_t> image)
{
    return replace_file(path, image);
}

std::optional<save_failure> write_hex_image(const std::string& path, std::span<const std::uint8_t> image)
{
    file_replacement file(path);
    std::string text;
    // The loop stops as soon as file.good() turns false. std::min cuts the last slice at
    // image.size(). An empty image never enters the loop and gets only the end record.
    for (std::size_t first = 0; first < image.size() && file.good(); first += hex_slice) {
        text.clear();
        append_hex_records(image, first, std::min(image.size(), first + hex_slice), text);
        file.write(text);
    }
    // The end record is written even after the loop stopped on a failed write, so the result comes
    // from commit alone.
    file.write(hex_end_record);
    return file.commit();
}

}  // namespace vnt::combination
