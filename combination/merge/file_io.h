#pragma once

#include <string>

#include "combination/merge/image_bytes.h"

namespace vnt::combination {

// The operating system's text for an errno value.
std::string system_description(int error);

struct file_contents {
    image_bytes bytes;
    int error = 0;  // errno value, 0 when the whole file was read
};

file_contents read_whole_file(const std::string& path);

}  // namespace vnt::combination
