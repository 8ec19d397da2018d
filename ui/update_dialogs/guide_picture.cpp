/*
 * Draws each picture of the USB access guide into a guide_picture_size square pixmap: a teal disc
 * at the top left with the step number over driver_guide::picture_count, the step's icon scaled
 * and centred below it, the step's text from guide_step in the chosen language, and a thin grey
 * border. Every icon routine draws in a 100-unit square and inherits the pen and transform that
 * guide_picture sets before calling draw_icon, so none of them sets its own placement. draw_icon
 * picks the routine by step, and any step outside 0 to 5 gets the finished tick.
 */
#include "ui/update_dialogs/guide_picture.h"

#include <QPainter>
#include <QPainterPath>

#include "app/models/driver_install.h"
#include "ui/common/qt_text.h"

namespace vnt::ui {
namespace {

// Colours shared by the icons and the step disc. draw_icon tells the two button pictures apart
// only by teal or blue.
const QColor ink(40, 40, 40);
const QColor teal(0, 128, 128);
const QColor blue(0, 64, 192);
const QColor green(0, 140, 60);

// Each icon is drawn in the square (0,0)-(100,100), scaled into place.
void draw_plug(QPainter& p)
{
    p.setBrush(QColor(90, 90, 90));
    p.drawRoundedRect(QRectF(30, 45, 40, 50), 6, 6);  // the programmer's cable end
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(38, 15, 24, 30));  // the connector
    p.setBrush(ink);
    p.drawRect(QRectF(43, 22, 5, 6));
    p.drawRect(QRectF(52, 22, 5, 6));
    p.setPen(QPen(teal, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(80, 40), QPointF(80, 5));
    p.drawLine(QPointF(80, 5), QPointF(72, 15));
    p.drawLine(QPointF(80, 5), QPointF(88, 15));
}

// Draws a rounded button labelled with `label` in white bold text, with a white pointer outlined
// in ink over its lower right corner. draw_icon uses it for the two buttons of the window, "1" and
// "2".
void draw_button(QPainter& p, const QColor& colour, const QString& label)
{
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(10, 30, 80, 36), 6, 6);
    p.setPen(Qt::white);
    p.setFont(QFont(p.font().family(), 18, QFont::Bold));
    p.drawText(QRectF(10, 30, 80, 36), Qt::AlignCenter, label);
    QPainterPath pointer;  // a mouse pointer pressing the button
    pointer.moveTo(60, 55);
    pointer.lineTo(60, 90);
    pointer.lineTo(69, 81);
    pointer.lineTo(76, 95);
    pointer.lineTo(81, 92);
    pointer.lineTo(74, 79);
    pointer.lineTo(86, 78);
    pointer.closeSubpath();
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::white);
    p.drawPath(pointer);
}

void draw_lock(QPainter& p)
{
    p.setPen(QPen(ink, 8));
    p.setBrush(Qt::NoBrush);
    // Qt angles are in sixteenths of a degree, so 0 to 180 * 16 is the upper half of the ellipse,
    // which forms the shackle. The two legs run down to y = 48, under the body that starts at y =
    // 45, so no gap shows between them.
    p.drawArc(QRectF(30, 10, 40, 50), 0, 180 * 16);
    p.drawLine(QPointF(30, 35), QPointF(30, 48));
    p.drawLine(QPointF(70, 35), QPointF(70, 48));
    p.setPen(QPen(ink, 2));
    p.setBrush(QColor(230, 180, 40));
    p.drawRoundedRect(QRectF(20, 45, 60, 45), 5, 5);
    p.setBrush(ink);
    p.drawEllipse(QPointF(50, 62), 6, 6);
    p.drawRect(QRectF(47, 62, 6, 16));
}

// Draws a page with its top right corner folded, grey text lines, and a green tick that overlaps
// the lower right edge.
void draw_rule_file(QPainter& p)
{
    QPainterPath page;
    page.moveTo(22, 5);
    page.lineTo(62, 5);
    page.lineTo(80, 23);
    page.lineTo(80, 95);
    page.lineTo(22, 95);
    page.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawLine(QPointF(62, 5), QPointF(62, 23));
    p.drawLine(QPointF(62, 23), QPointF(80, 23));
    p.setPen(QPen(QColor(150, 150, 150), 3));
    // y takes the values 35, 46, 57, 68 and 79, which gives five lines. Only the first ends at x =
    // 55, like a heading.
    for (int y = 35; y <= 80; y += 11) {
        p.drawLine(QPointF(30, y), QPointF(y == 35 ? 55 : 72, y));
    }
    p.setPen(QPen(green, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(58, 78), QPointF(68, 88), QPointF(92, 60)}));
}

// Reuses the plug and adds a downward arrow in orange-red at x = 15, away from the plug's teal
// arrow at x = 80.
void draw_replug(QPainter& p)
{
    draw_plug(p);
    p.setPen(QPen(QColor(200, 60, 0), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 5), QPointF(15, 40));  // out, then in again
    p.drawLine(QPointF(15, 40), QPointF(7, 30));
    p.drawLine(QPointF(15, 40), QPointF(23, 30));
}

void draw_ready(QPainter& p)
{
    p.setBrush(green);
    p.drawEllipse(QRectF(10, 10, 80, 80));
    p.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(30, 52), QPointF(45, 67), QPointF(72, 35)}));
}

// Steps 0 to 5 each have their own drawing. The default covers the last step and also any
// out-of-range value, such as -1 or 9, so no step is left blank.
void draw_icon(QPainter& p, int step)
{
    switch (step) {
    case 0: draw_plug(p); return;
    case 1: draw_button(p, teal, QStringLiteral("1")); return;
    case 2: draw_lock(p); return;
    case 3: draw_rule_file(p); return;
    case 4: draw_replug(p); return;
    case 5: draw_button(p, blue, QStringLiteral("2")); return;
    default: draw_ready(p); return;
    }
}

}  // namespace

QPixmap guide_picture(int step, bool chinese)
{
    // The size is kept as qreal so that the geometry below stays in floating point.
    constexpr qreal size = guide_picture_size;
    QPixmap picture(guide_picture_size, guide_picture_size);
    picture.fill(QColor(248, 250, 252));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(Qt::NoPen);
    p.setBrush(teal);
    p.drawEllipse(QRectF(10, 10, 44, 44));
    p.setPen(Qt::white);
    p.setFont(QFont(p.font().family(), 14, QFont::Bold));
    // The counter is one-based: step 0 shows "1/" followed by picture_count.
    p.drawText(QRectF(10, 10, 44, 44), Qt::AlignCenter,
               QStringLiteral("%1/%2").arg(step + 1).arg(driver_guide::picture_count));

    // save and restore confine the translation, scale and pen to the icon, so the text and border
    // below use plain pixel coordinates.
    p.save();
    // The 100-unit icon scaled by 1.2 is 120 pixels wide. With a size of 256, x = 128 - 60 = 68
    // centres it, and it covers y = 40 to 160, above the text box that starts at 172.
    p.translate(size / 2 - 60, 40);
    p.scale(1.2, 1.2);
    p.setPen(QPen(ink, 2));
    draw_icon(p, step);
    p.restore();

    p.setPen(ink);
    p.setFont(QFont(p.font().family(), 11));
    // The box runs from x = 12 to 244 and from y = 172 to 248, and the text wraps within it.
    p.drawText(QRectF(12, 172, size - 24, 76), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               qs(guide_step(step, chinese)));
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel offset puts the 1-pixel line on the centres of the outermost pixels, from 0.5
    // to 255.5, so it is drawn sharp and not clipped.
    p.drawRect(QRectF(0.5, 0.5, size - 1, size - 1));
    return picture;
}

}  // namespace vnt::ui
