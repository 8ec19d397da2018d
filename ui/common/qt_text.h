// Conversions between the application layer's UTF-8 text and Qt strings.
#pragma once

#include <QString>
#include <string_view>

namespace vnt::ui {

inline QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace vnt::ui
