// The two small boxes the whole program uses: the one-line notice
// (`msgbox1`) and the two-line question (`msgbox2`, also the worker's
// questions such as the firmware update offer). Both play the "msg" sound
// when they open and are run through the dialog interface.
#pragma once

#include <QDialog>

#include "engine/operator_desk.h"

namespace vnt::ui {

class dialogs;

// One line, centred in a blue borderless field, under the title "Message !".
class notice_box final : public QDialog {
    Q_OBJECT
public:
    notice_box(const QString& text, bool chinese, QWidget* parent = nullptr);
};

// Title and two centred lines (red, then blue); OK accepts, Cancel, Enter,
// Escape and the frame's close button reject.
class two_line_box final : public QDialog {
    Q_OBJECT
public:
    two_line_box(const msgData_def& question, bool chinese, QWidget* parent = nullptr);
};

void show_notice(dialogs& asker, QWidget* parent, const QString& text, bool chinese);

// True when the operator pressed OK. The operator desk of the window
// answers the worker's two-line questions with it.
bool ask_two_line(dialogs& asker, QWidget* parent, const msgData_def& question, bool chinese);

// The two-line box as a notice the caller does not wait for.
void show_two_line(dialogs& asker, QWidget* parent, const msgData_def& lines, bool chinese);

}  // namespace vnt::ui
