// The data panel's "Data File:" and "File Checksum:" fields: where the
// image buffer's data came from (the file, the file marked as edited, a read
// of the chip, edits alone) and the loaded file's checksum. Both are empty
// while the buffer holds nothing.
#pragma once

#include <string>

#include "app/image_origin.h"

namespace vnt::app {

struct data_file_fields {
    std::string data_file;
    std::string file_sum_text;  // with a file only

    friend bool operator==(const data_file_fields&, const data_file_fields&) = default;
};

data_file_fields data_file_shown(const image_origin& origin, bool chinese);

}  // namespace vnt::app
