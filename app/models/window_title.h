// The main window's title: the product and its version; while the window is
// locked for production also that it is locked and what the line programs,
// the image or project file by name with its checksum, so an operator can
// check the job against the work order at a glance.
#pragma once

#include <functional>
#include <string>

#include "app/image_origin.h"

namespace vnt::app {

// `buffer_sum` is asked only for data that is not a file as loaded (a chip
// read, edits): the buffer's checksum then stands for it.
std::string main_window_title(bool locked, const image_origin& origin, const std::function<std::string()>& buffer_sum,
                              bool chinese);

}  // namespace vnt::app
