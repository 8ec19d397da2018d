#pragma once

#include <cstdint>
#include <string>

#include "combination/merge/image_bytes.h"

namespace vnt::combination {

// How an input file is read; the values are those the window remembers.
enum class input_type : std::uint8_t { by_content = 0, binary = 1, hex = 2 };

struct read_outcome {
    image_bytes image;
    std::string failure;  // text of the error box, empty when the file was read
};

// Reads one input file; by_content reads it as HEX when it looks like HEX.
read_outcome read_input(const std::string& path, input_type type);

}  // namespace vnt::combination
