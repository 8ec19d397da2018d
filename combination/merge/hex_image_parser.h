#pragma once

#include <string>
#include <string_view>

#include "combination/merge/image_bytes.h"

namespace vnt::combination {

struct hex_parse_result {
    image_bytes image;
    std::string problem;  // empty when the text was read
};

// True when the first line, trimmed, is a record start: ":" and three hex digits,
// more than 10 characters in all.
bool looks_like_hex(std::string_view content);

// Reads Intel HEX text into an image that starts at the lowest data address.
// Only data (00) and end (01) records count; addresses are the records' 16 bits,
// checksums are not checked, and data missing at the end of a short record is 0x00.
hex_parse_result parse_hex_image(std::string_view text);

}  // namespace vnt::combination
