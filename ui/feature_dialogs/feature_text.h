// Small pieces the chip-feature windows share: a labelled field, the red and
// green message lines, and the pop-up forms of the headless messages.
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

// The two-line box: its title, the first line over the second; Enter says no.
message two_line_message(const message_box_text& text);

// The one-line notice: "Message !" over the text.
message notice_message(const QString& text, bool chinese);

}  // namespace vnt::ui
