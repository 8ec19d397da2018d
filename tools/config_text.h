// Text of a configuration file: one section per key, each listing the
// layout's registers as a label line and a bit-name line, CR LF throughout.
#pragma once

#include <string>
#include <vector>

#include "tools/register_layouts.h"

namespace vnt {

std::string config_file_text(const register_layout& layout, const std::vector<std::string>& keys);

}  // namespace vnt
