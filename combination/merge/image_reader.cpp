/*
 * Turns a path into an image or an error text. It reads the whole file, then treats it as HEX when
 * that type is asked for, or when the type is by_content and the first line looks like a record.
 * HEX text is parsed into an image, and any other file is kept as raw bytes. Every failure text is
 * a heading, the path, a newline and a description.
 */
#include "combination/merge/image_reader.h"

#include <string_view>

#include "combination/merge/file_io.h"
#include "combination/merge/hex_image_parser.h"
#include "combination/merge/messages.h"

namespace vnt::combination {
namespace {

std::string failure_text(std::string_view heading, const std::string& path, std::string_view description)
{
    std::string text(heading);
    text.append(path).append("\n").append(description);
    return text;
}

}  // namespace

read_outcome read_input(const std::string& path, input_type type)
{
    file_contents file = read_whole_file(path);
    const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    // With by_content, a read error falls to the binary branch, so it gets the binary heading.
    const bool as_hex =
        type == input_type::hex || (type == input_type::by_content && file.error == 0 && looks_like_hex(text));

    if (as_hex) {
        if (file.error != 0) {
            return {{}, failure_text(messages::read_hex_failed, path, system_description(file.error))};
        }
        hex_parse_result parsed = parse_hex_image(text);
        if (!parsed.problem.empty()) {
            return {{}, failure_text(messages::read_hex_failed, path, parsed.problem)};
        }
        return {std::move(parsed.image), {}};
    }

    if (file.error != 0) {
        return {{}, failure_text(messages::read_bin_failed, path, system_description(file.error))};
    }
    // Only binary input is refused when empty; HEX text without data records yields an empty image
    // and no problem.
    if (file.bytes.empty()) {
        return {{}, failure_text(messages::read_bin_failed, path, messages::file_empty)};
    }
    return {std::move(file.bytes), {}};
}

}  // namespace vnt::combination
