/*
 * Turns the window's fields into a merged image, then into a saved file and a message box.
 * prepare_merge checks in a fixed order: paths, start addresses, the two reads, the address range
 * and the fill. It stops at the first problem with an empty image and a refusal, a warning for
 * typed fields and an error for read or memory failures. save_merge writes in the target's format
 * and composes the failure or success text.
 */
#include "combination/merge/merge_job.h"

#include <new>

#include "combination/merge/image_writer.h"
#include "combination/merge/merge_fields.h"
#include "combination/merge/messages.h"
#include "combination/merge/text_scan.h"

namespace vnt::combination {
namespace {

prepared_merge refused(box_style style, std::string_view text) { return {{}, notice{style, std::string(text)}}; }

}  // namespace

prepared_merge prepare_merge(const merge_request& request, const image_allocator& allocate)
{
    const std::string path1(trim_blanks(request.path1));
    const std::string path2(trim_blanks(request.path2));
    // Paths made only of blanks count as missing.
    if (path1.empty() || path2.empty()) {
        return refused(box_style::warning, messages::paths_missing);
    }
    const auto start1 = parse_start_address(request.start1);
    const auto start2 = parse_start_address(request.start2);
    if (!start1 || !start2) {
        return refused(box_style::warning, messages::bad_address);
    }

    // Reading starts only after both addresses parse. A failure on the first input stops before
    // the second is read.
    const read_outcome input1 = read_input(path1, request.type1);
    if (!input1.failure.empty()) {
        return refused(box_style::error, input1.failure);
    }
    const read_outcome input2 = read_input(path2, request.type2);
    if (!input2.failure.empty()) {
        return refused(box_style::error, input2.failure);
    }
    // This check needs the image sizes, so it follows the reads and reuses the address message.
    // For example, start 0x7FFFFFF0 with 0x80000011 bytes ends at 0x100000001, past 2^32.
    if (!fits_address_range(*start1, input1.image.size()) || !fits_address_range(*start2, input2.image.size())) {
        return refused(box_style::warning, messages::bad_address);
    }

    const auto fill = parse_fill_byte(request.fill);
    if (!fill) {
        return refused(box_style::warning, messages::bad_fill);
    }

    // The spans point into input1 and input2, which stay alive until merge_images has copied them.
    const placed_image first{*start1, input1.image};
    const placed_image second{*start2, input2.image};
    try {
        return {merge_images(first, second, *fill, allocate), std::nullopt};
    } catch (const std::bad_alloc&) {
        return refused(box_style::error, std::string(messages::out_of_memory) +
                                             std::to_string(merged_length(first, second)) +
                                             std::string(messages::bytes_unit));
    }
}

notice save_merge(const image_bytes& image, const output_target& target)
{
    const bool hex = target.format == output_format::hex;
    const auto failure = hex ? write_hex_image(target.path, image) : write_binary_image(target.path, image);
    if (failure) {
        std::string text(hex ? messages::save_hex_failed : messages::save_bin_failed);
        text.append(target.path).append("\n").append(save_failure_reason(*failure, true));
        return {box_style::error, std::move(text)};
    }
    // Both formats report image.size(). For HEX that is the data size, not the length of the text
    // file.
    std::string text(messages::merged);
    text.append("\n")
        .append(hex ? messages::data_size : messages::file_size)
        .append(std::to_string(image.size()))
        .append(messages::bytes_unit)
        .append("\n")
        .append(messages::saved_to)
        .append(target.path);
    return {box_style::information, std::move(text)};
}

}  // namespace vnt::combination
