/*
 * Draws a maker's badge from the name alone. A hash of the name picks hue, saturation and value. A
 * shaded rounded box then carries the capitalised initial in a white disc, with the name fitted
 * beside it. A blank name gets a dashed grey "NOT" box instead. maker_badge only holds the name
 * and repaints through paint_maker_badge.
 */
#include "ui/chip_dialogs/maker_badge.h"

#include <QPainter>
#include <QPainterPath>

namespace vnt::ui {
namespace {

constexpr qreal corner = 6;

// FNV-1a over the name's UTF-8 bytes: stable across runs and Qt versions.
quint32 name_hash(const QString& maker)
{
    quint32 hash = 2166136261u;
    for (const char byte : maker.toUtf8()) {
        hash = (hash ^ static_cast<quint8>(byte)) * 16777619u;
    }
    return hash;
}

// The largest font, up to the badge's own size, at which the text fits.
QFont fitted_font(QFont font, const QString& text, const QRectF& box, int flags)
{
    // Starts at 42% of the box height and shrinks by half a pixel until the measured text fits. If
    // nothing fits, the font keeps the last size tried, just above 5 px. If the start is already 5
    // or under, the loop never runs and the font keeps the size it came with.
    for (qreal size = box.height() * 0.42; size > 5; size -= 0.5) {
        font.setPixelSize(qRound(size));
        const QRectF needed = QFontMetricsF(font).boundingRect(box, flags, text);
        if (needed.width() <= box.width() && needed.height() <= box.height()) {
            break;
        }
    }
    return font;
}

void paint_placeholder(QPainter& painter, const QRectF& area)
{
    const QRectF box = area.adjusted(1, 1, -1, -1);
    painter.setPen(QPen(QColor(150, 150, 150), 1.5, Qt::DashLine));
    painter.setBrush(QColor(240, 240, 240));
    painter.drawRoundedRect(box, corner, corner);
    painter.setPen(QColor(120, 120, 120));
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(fitted_font(font, QStringLiteral("NOT"), box, Qt::AlignCenter));
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("NOT"));
}

}  // namespace

QColor badge_colour(const QString& maker)
{
    // Hue uses the whole 0 to 359 range and the low bits, while saturation (150 to 209) and value
    // (120 to 159) take higher bits. For example, a hash of 1000 gives hue 280, saturation 150 + 1
    // = 151 and value 120 + 0 = 120.
    const quint32 hash = name_hash(maker);
    // Dark enough for white text at any hue.
    return QColor::fromHsv(static_cast<int>(hash % 360), 150 + static_cast<int>((hash >> 9) % 60),
                           120 + static_cast<int>((hash >> 17) % 40));
}

void paint_maker_badge(QPainter& painter, const QRectF& area, const QString& maker)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A blank or all-space name takes the placeholder; the early restore keeps save and restore
    // paired on this path too.
    if (maker.trimmed().isEmpty()) {
        paint_placeholder(painter, area);
        painter.restore();
        return;
    }
    const QColor colour = badge_colour(maker);
    const QRectF box = area.adjusted(1, 1, -1, -1);
    QLinearGradient shade(box.topLeft(), box.bottomLeft());
    shade.setColorAt(0, colour.lighter(125));
    shade.setColorAt(1, colour.darker(115));
    painter.setPen(QPen(colour.darker(150), 1));
    painter.setBrush(shade);
    painter.drawRoundedRect(box, corner, corner);

    // The initial in a light disc on the left, the full name beside it.
    const qreal disc_size = box.height() * 0.7;
    // The disc is 70% of the box height, inset 15% of that height from the left, centred
    // vertically. With the 140x56 size hint the box is 138x54 and the disc 37.8 px across.
    const QRectF disc(box.left() + box.height() * 0.15, box.center().y() - disc_size / 2, disc_size, disc_size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 225));
    painter.drawEllipse(disc);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(qRound(disc_size * 0.6));
    painter.setFont(font);
    painter.setPen(colour.darker(130));
    // The initial comes from the trimmed name, so a leading blank cannot give an empty letter; the
    // full name below is drawn as given.
    painter.drawText(disc, Qt::AlignCenter, maker.trimmed().left(1).toUpper());

    // This zero-width box only fixes the left edge, top and height; name_box stretches it to 5 px
    // short of the box's right edge.
    const QRectF text_box(disc.right() + box.height() * 0.15, box.top() + 3, 0, box.height() - 6);
    const QRectF name_box(text_box.topLeft(), QPointF(box.right() - 5, text_box.bottom()));
    constexpr int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap;
    // The initial's bold font supplies family and weight, and fitting replaces its size. Because
    // the flags include word wrap, the measurement lets a long name take several lines if the
    // height allows.
    painter.setFont(fitted_font(font, maker, name_box, flags));
    painter.setPen(Qt::white);
    painter.drawText(name_box, flags, maker);
    painter.restore();
}

maker_badge::maker_badge(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(sizeHint());
    setAccessibleName(QStringLiteral("Manufacturer badge"));
}

void maker_badge::set_maker(const QString& maker)
{
    // The same name causes no repaint and no change to the accessible description.
    if (maker == maker_) {
        return;
    }
    maker_ = maker;
    setAccessibleDescription(maker);
    update();
}

void maker_badge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint_maker_badge(painter, QRectF(rect()), maker_);
}

}  // namespace vnt::ui
