/*
 * Draws the buffer editor's view on a fixed-pitch grid of character cells: an address pane, a hex
 * data pane and a character pane under a heading. Each paint reads the whole state from
 * model_.editor(), so the dialog only has to call update after it changes the model. Mouse presses
 * move the caret through the editor directly and emit caret_moved. Printable keys and whole wheel
 * notches are emitted as signals for the dialog to act on.
 */
#include "ui/data_dialogs/buffer_pane_view.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "app/models/buffer_editor_model.h"

namespace vnt::ui {
namespace {

// Columns of the panes in character cells, lined up under the heading.
constexpr int address_column = 0;
constexpr int data_column = 11;
constexpr int chars_column = 64;
// Width of the whole row: the character pane starts at cell 64, and 17 more cells give 81.
constexpr int width_cells = chars_column + 17;
constexpr int heading_lines = 2;  // the heading starts with a line break
constexpr int margin = 4;
// One notch of a standard wheel, in the eighths of a degree that angleDelta reports.
constexpr int wheel_notch = 120;

const QColor caret_colour(154, 205, 50);  // yellow-green
const QColor read_only_background(211, 211, 211);

}  // namespace

buffer_pane_view::buffer_pane_view(app::buffer_editor_model& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The widget cannot shrink below one full view, so each row of editor_view_bytes always fits.
    setMinimumSize(sizeHint());
}

QSize buffer_pane_view::sizeHint() const
{
    // The heading lines plus one line per row of the view. The width is 81 cells plus a 4-pixel
    // margin on each side.
    const int lines = heading_lines + static_cast<int>(editor_view_bytes / editor_bytes_per_line);
    return {2 * margin + width_cells * cell_width(), 2 * margin + lines * line_height()};
}

int buffer_pane_view::line_height() const { return fontMetrics().height(); }
int buffer_pane_view::cell_width() const { return fontMetrics().horizontalAdvance(QLatin1Char('0')); }

QPoint buffer_pane_view::cell_origin(int line, int column) const
{
    return {margin + column * cell_width(), margin + (heading_lines + line) * line_height()};
}

QPoint buffer_pane_view::data_position(int line, int column) const
{
    return cell_origin(line, data_column + column) + QPoint(cell_width() / 2, line_height() / 2);
}

QPoint buffer_pane_view::char_position(int line, int column) const
{
    return cell_origin(line, chars_column + column) + QPoint(cell_width() / 2, line_height() / 2);
}

void buffer_pane_view::paintEvent(QPaintEvent*)
{
    const buffer_editor& editor = model_.editor();
    QPainter painter(this);
    // A grey background shows that the data cannot be written in the current mode.
    painter.fillRect(rect(), editor.data_writable() ? palette().base().color() : read_only_background);
    painter.setPen(palette().text().color());

    // Dropping the leading line break and drawing from line -1 puts the heading text on the second
    // heading line, directly above the first row.
    const QString heading = QString::fromLatin1(editor_heading).section(QLatin1Char('\n'), 1);
    const int ascent = fontMetrics().ascent();
    painter.drawText(cell_origin(-1, 0) + QPoint(0, ascent), heading);

    const buffer_view rows = editor.view();
    // The caret's offset from the first address, split into a row and a byte; when its row is past
    // the drawn rows, no caret is drawn.
    const std::uint32_t caret = editor.caret_address() - editor.first_address();
    const int caret_line = static_cast<int>(caret / editor_bytes_per_line);
    const int caret_byte = static_cast<int>(caret % editor_bytes_per_line);
    if (caret_line < static_cast<int>(rows.data.size())) {
        const QSize cell(cell_width(), line_height());
        // The digit being typed over, and the byte's character.
        const int digit = editor.last_pane() == buffer_editor::pane::data ? 1 + editor.caret_digit() : 1;
        painter.fillRect(QRect(cell_origin(caret_line, data_column + caret_byte * 3 + digit), cell), caret_colour);
        painter.fillRect(QRect(cell_origin(caret_line, chars_column + caret_byte), cell), caret_colour);
    }
    // Text is drawn after the caret fill so it stays on top of the highlight. Each string sits on
    // the baseline, one ascent below the cell's top.
    for (std::size_t line = 0; line < rows.data.size(); ++line) {
        const int y = static_cast<int>(line);
        painter.drawText(cell_origin(y, address_column) + QPoint(0, ascent), QString::fromLatin1(rows.addresses[line]));
        painter.drawText(cell_origin(y, data_column) + QPoint(0, ascent), QString::fromLatin1(rows.data[line]));
        painter.drawText(cell_origin(y, chars_column) + QPoint(0, ascent), QString::fromLatin1(rows.chars[line]));
    }
}

void buffer_pane_view::mousePressEvent(QMouseEvent* event)
{
    // The press position with the margin removed; the line counts from the first data row, below
    // the two heading lines.
    const QPoint at = event->position().toPoint() - QPoint(margin, margin);
    const int line = at.y() / line_height() - heading_lines;
    const int column = at.x() / cell_width();
    // A press on the heading or in the left margin does nothing.
    if (line < 0 || at.x() < 0)
        return;
    buffer_editor& editor = model_.editor();
    // The offset within the pane is passed in cells: three per byte in the data pane, one per byte
    // in the character pane. A press anywhere else returns without a redraw or a signal.
    if (column >= data_column && column < data_column + static_cast<int>(editor_bytes_per_line) * 3)
        editor.click_data(static_cast<std::size_t>(line), static_cast<std::size_t>(column - data_column));
    else if (column >= chars_column && column < chars_column + static_cast<int>(editor_bytes_per_line))
        editor.click_chars(static_cast<std::size_t>(line), static_cast<std::size_t>(column - chars_column));
    else
        return;
    update();
    emit caret_moved();
}

void buffer_pane_view::keyPressEvent(QKeyEvent* event)
{
    // Non-printing keys are left to QWidget's handling, which ignores them so the dialog can still
    // act on Escape and similar keys.
    if (event->text().isEmpty() || !event->text().at(0).isPrint()) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit key_typed(event->text());
}

void buffer_pane_view::wheelEvent(QWheelEvent* event)
{
    // The delta is negated so that turning the wheel up gives negative notches, and the remainder
    // keeps small touchpad deltas until they add up. For example, two deltas of 60 give -60, then
    // -120, which is one notch of -1 on the second event.
    wheel_rest_ -= event->angleDelta().y();
    const int notches = wheel_rest_ / wheel_notch;
    wheel_rest_ %= wheel_notch;
    if (notches != 0)
        emit wheel_turned(notches);
    event->accept();
}

}  // namespace vnt::ui
