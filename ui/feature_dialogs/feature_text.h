// Small pieces the chip-feature windows share: a labelled field, a button
// that is never the default, and the red and green message lines.
#pragma once

#include <QString>
#include <functional>
#include <string_view>

#include "core/log_line.h"
#include "core/message_box_text.h"
#include "ui/common/dialogs.h"

class QGridLayout;
class QPushButton;
class QTextEdit;
class QWidget;

namespace vnt::ui {

// A label in column 0 and its field in column 1; the field takes the
// label's text as its accessible name.
void add_labelled(QGridLayout* grid, int row, const QString& label, QWidget* field);

// A button named `name` for tests, its caption also its accessible name,
// never the default button; a click runs `action` while `owner` lives.
QPushButton* captioned_button(QWidget* owner, const QString& caption, std::string_view name,
                              const std::function<void()>& action);

// Replaces the box's text with the lines, each in its colour.
void show_lines(QTextEdit* box, const log_lines& lines);

}  // namespace vnt::ui
