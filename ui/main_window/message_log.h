// The coloured message log: read-only, no wrapping, both scroll bars always
// shown, light cyan, and the selection stays visible without focus.
#pragma once

#include <QColor>
#include <QTextEdit>

#include "core/log_line.h"
#include "ui/common/log_colours.h"

namespace vnt::ui {

class message_log final : public QTextEdit {
    Q_OBJECT
public:
    explicit message_log(QWidget* parent = nullptr);

    // Appends the line in its colour and scrolls to it.
    void append_line(const log_line& line);
    // Empties the log and prints `lines`.
    void show_lines(const log_lines& lines);

signals:
    void double_clicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace vnt::ui
