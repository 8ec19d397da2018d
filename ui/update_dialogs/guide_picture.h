// The pictures of the USB access guide, drawn rather than shipped so that
// each shows its step in the window's language.
#pragma once

#include <QPixmap>

namespace vnt::ui {

inline constexpr int guide_picture_size = 256;

// Picture `step` (0 to 6) of the guide.
QPixmap guide_picture(int step, bool chinese);

}  // namespace vnt::ui
