// Loading an image file for the current chip, as "Load file" does.
#pragma once

#include <filesystem>

#include "files/image_commands.h"

namespace vnt::app {

struct image_view {
    image_load_result file;
    // The file ended before the end of the security-register area, so the
    // area was taken out of the job (Auto item and area B unticked).
    bool security_switched_off = false;
};

// Loads the file into the image buffer; a file that is refused changes
// nothing. A file that does not reach the end of the security-register area
// brings no data for the registers: the area is switched off, so that
// programming cannot overwrite them with a blank buffer; the operator may
// switch it on again.
image_view load_image_file(const std::filesystem::path& path, int filter);

}  // namespace vnt::app
