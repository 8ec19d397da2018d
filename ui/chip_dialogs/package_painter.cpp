/*
 * Paints a dual-in-line package at fixed design units, scaled into the given area. It draws a
 * title, a dark body with a notch and a pin-1 dot, and pins down the left side and back up the
 * right. Numbers sit inside the body and labels outside. package_design_size gives those units, so
 * widgets use it for size hints and paint_package uses it for the scale.
 */
#include "ui/chip_dialogs/package_painter.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>

namespace vnt::ui {
namespace {

constexpr qreal pin_pitch = 26;
constexpr qreal pin_length = 18;
constexpr qreal pin_height = 10;
constexpr qreal body_width = 90;
constexpr qreal label_width = 150;
constexpr qreal title_height = 26;

}  // namespace

QSizeF package_design_size(std::size_t pin_count)
{
    // There are at least four rows per side, so an empty or tiny package still has a usable size.
    // Eight pins give 2*(150+18)+90 = 426 by 26+5*26+10 = 166; sixteen pins give 426 by 270.
    const auto per_side = static_cast<qreal>(std::max<std::size_t>(pin_count / 2, 4));
    return {2 * (label_width + pin_length) + body_width, title_height + (per_side + 1) * pin_pitch + 10};
}

void paint_package(QPainter& painter, const QRectF& area, const QPalette& palette, const QString& title,
                   const std::vector<package_pin>& pins)
{
    if (pins.empty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF design = package_design_size(pins.size());
    // The smaller ratio keeps the proportions, and the translate centres the scaled drawing,
    // leaving the margin on the looser axis.
    const qreal scale = std::min(area.width() / design.width(), area.height() / design.height());
    painter.translate(area.left() + (area.width() - design.width() * scale) / 2,
                      area.top() + (area.height() - design.height() * scale) / 2);
    painter.scale(scale, scale);

    const std::size_t per_side = pins.size() / 2;
    // The body height leaves one pitch above the first pin row and one below the last.
    const QRectF body(label_width + pin_length, title_height, body_width,
                      (static_cast<qreal>(per_side) + 1) * pin_pitch);

    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::WindowText));
    painter.drawText(QRectF(0, 0, design.width(), title_height - 4), Qt::AlignCenter, title);

    painter.setPen(QPen(QColor(40, 40, 40), 1.5));
    painter.setBrush(QColor(60, 60, 60));
    painter.drawRoundedRect(body, 4, 4);
    painter.setBrush(palette.color(QPalette::Window));
    // Angles are in sixteenths of a degree. Start 180 and span 180 give the lower half of a 20 px
    // circle centred on the body's top edge. It is filled with the window colour, so it reads as a
    // notch cut into the body.
    painter.drawChord(QRectF(body.center().x() - 10, body.top() - 10, 20, 20), 180 * 16, 180 * 16);
    painter.setBrush(QColor(230, 230, 230));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(body.left() + 12, body.top() + 10), 5, 5);

    font.setPixelSize(12);
    for (std::size_t i = 0; i < pins.size(); ++i) {
        const bool left = i < per_side;
        // Right-side pins count back up. With eight pins, pin 5 (i=4) sits on row 3 at the bottom
        // and pin 8 (i=7) on row 0, opposite pin 1.
        const std::size_t row = left ? i : pins.size() - 1 - i;
        const qreal y = body.top() + (static_cast<qreal>(row) + 1) * pin_pitch;
        const QRectF pin(left ? body.left() - pin_length : body.right(), y - pin_height / 2, pin_length, pin_height);
        painter.setPen(QPen(QColor(90, 90, 90), 1));
        painter.setBrush(pins[i].colour);
        painter.drawRect(pin);

        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // Numbers go inside the body next to their pin, white on the dark fill; labels go in the
        // outer label_width column, aligned toward the pin.
        const QRectF number(left ? body.left() + 4 : body.right() - 34, y - 9, 30, 18);
        painter.drawText(number, (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, QString::number(i + 1));

        font.setBold(false);
        painter.setFont(font);
        painter.setPen(palette.color(QPalette::WindowText));
        const QRectF label(left ? 0 : body.right() + pin_length + 4, y - 9, label_width - 4, 18);
        painter.drawText(label, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, pins[i].label);
    }
    painter.restore();
}

}  // namespace vnt::ui
