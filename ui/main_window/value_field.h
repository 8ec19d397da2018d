// A caption with its read-only value beside it, as the chip and data panels
// show them: blue on light cyan.
#pragma once

#include <QColor>

#include "app/models/main_window_controls.h"

class QGridLayout;
class QLineEdit;
class QWidget;

namespace vnt::ui {

class window_controls;

// The field is named "<key>.value" and read by the caption's name.
QLineEdit* add_value_field(QGridLayout* grid, int row, main_control key, QWidget* parent, window_controls& controls,
                           const QColor& text = Qt::blue);

}  // namespace vnt::ui
