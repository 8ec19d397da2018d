/*
 * A read-only QTextEdit that adds one coloured line at a time at the end of its document, scrolls
 * to it and signals double clicks.
 */
#include "ui/main_window/message_log.h"

#include <QScrollBar>
#include <QTextCursor>

#include "core/printable_text.h"
#include "ui/common/log_colours.h"
#include "ui/common/qt_text.h"

namespace vnt::ui {

message_log::message_log(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setLineWrapMode(QTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor(192, 255, 255));
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
}

void message_log::append_line(const log_line& line)
{
    // The cursor is built on the document rather than taken from the widget, so a line always
    // lands at the end even when the user has moved the caret or selected text. setTextCursor then
    // moves the view there.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(colour_of(line.colour));
    // A file name or a text from a file cannot break the line or hide in it.
    cursor.insertText(qs(printable(line.text, line_breaks::kept)) + QLatin1Char('\n'), format);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void message_log::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base handler runs first, so the usual double-click selection happens before
    // double_clicked is emitted.
    QTextEdit::mouseDoubleClickEvent(event);
    emit double_clicked();
}

void message_log::show_lines(const log_lines& lines)
{
    // The log is cleared first, so an empty list leaves it empty.
    clear();
    for (const auto& line : lines)
        append_line(line);
}

}  // namespace vnt::ui
