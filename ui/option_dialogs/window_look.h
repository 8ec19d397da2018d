// Small pieces of look the windows of this folder share.
#pragma once

#include <QColor>
#include <QString>
#include <string_view>

#include "app/models/captions.h"
#include "ui/common/qt_text.h"

class QPushButton;
class QWidget;

namespace vnt::ui {

inline QString caption_in(caption_table table, std::string_view control, bool chinese)
{
    return qs(caption_of(table, control, chinese));
}

// The caption set of this folder's windows: any language value but 0 is Chinese.
bool chinese_windows();

void set_text_colour(QWidget& widget, const QColor& colour);

// A push button with a coloured face, its caption as accessible name.
QPushButton* coloured_button(const QString& text, const QColor& face, QWidget* parent = nullptr);

}  // namespace vnt::ui
