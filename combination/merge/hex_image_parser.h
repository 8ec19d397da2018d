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
// Data (00) records are placed at their address plus the base that the last
// extended segment (02, base = value x 16) or extended linear (04, base =
// value x 65536) record set; end (01) stops reading; other types are ignored.
// Checksums are not checked, data missing at the end of a short record is
// 0x00, and an image wider than 512 MiB is refused.
hex_parse_result parse_hex_image(std::string_view text);

}  // namespace vnt::combination
