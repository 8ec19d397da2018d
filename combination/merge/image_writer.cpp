#include "combination/merge/image_writer.h"

#include <algorithm>

#include "combination/merge/file_io.h"
#include "combination/merge/hex_records.h"

namespace vnt::combination {
namespace {

// Image bytes formatted per write: 4096 records, about 176 KiB of text.
constexpr std::size_t hex_slice = 4096 * hex_record_bytes;

}  // namespace

int write_binary_image(const std::string& path, std::span<const std::uint8_t> image)
{
    output_file file(path);
    file.write(image);
    return file.close();
}

int write_hex_image(const std::string& path, std::span<const std::uint8_t> image)
{
    output_file file(path);
    std::string text;
    for (std::size_t first = 0; first < image.size() && file.good(); first += hex_slice) {
        text.clear();
        append_hex_records(image, first, std::min(image.size(), first + hex_slice), text);
        file.write(text);
    }
    file.write(hex_end_record);
    return file.close();
}

}  // namespace vnt::combination
