#include "ui/chip_dialogs/pinout_drawing.h"

#include <QPainter>

namespace vnt::ui {
namespace {

constexpr qreal pin_pitch = 26;
constexpr qreal pin_length = 18;
constexpr qreal body_width = 90;
constexpr qreal label_width = 150;
constexpr qreal title_height = 26;

}  // namespace

QStringList pinout_pin_names(pinout_picture picture)
{
    switch (picture) {
    case pinout_picture::spi_8:
        return {"/CS", "DO (IO1)", "/WP (IO2)", "GND", "DI (IO0)", "CLK", "/HOLD or /RESET (IO3)", "VCC"};
    case pinout_picture::spi_16:
        return {"/HOLD (IO3)", "VCC", "NC or /RESET", "NC", "NC", "NC", "/CS", "DO (IO1)",
                "/WP (IO2)", "GND", "NC", "NC", "NC", "NC", "DI (IO0)", "CLK"};
    case pinout_picture::eeprom_24:
        return {"A0", "A1", "A2", "GND", "SDA", "SCL", "WP", "VCC"};
    case pinout_picture::eeprom_93:
        return {"CS", "SK", "DI", "DO", "GND", "ORG", "NC or DC", "VCC"};
    case pinout_picture::none:
        break;
    }
    return {};
}

QString pinout_title(pinout_picture picture)
{
    switch (picture) {
    case pinout_picture::spi_8:
        return QStringLiteral("SPI FLASH  SOP8 / DIP8");
    case pinout_picture::spi_16:
        return QStringLiteral("SPI FLASH  SOP16");
    case pinout_picture::eeprom_24:
        return QStringLiteral("24 EEPROM  SOP8 / DIP8");
    case pinout_picture::eeprom_93:
        return QStringLiteral("93 EEPROM  SOP8 / DIP8");
    case pinout_picture::none:
        break;
    }
    return {};
}

pinout_drawing::pinout_drawing(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Package pin-out"));
}

void pinout_drawing::set_picture(pinout_picture picture)
{
    picture_ = picture;
    const QStringList names = pinout_pin_names(picture);
    QStringList described;
    for (qsizetype pin = 0; pin < names.size(); ++pin) {
        described << QStringLiteral("%1 %2").arg(pin + 1).arg(names[pin]);
    }
    setAccessibleDescription(described.join(QStringLiteral(", ")));
    setVisible(picture != pinout_picture::none);
    updateGeometry();
    update();
}

QSize pinout_drawing::sizeHint() const
{
    const auto per_side = static_cast<qreal>(std::max<qsizetype>(pinout_pin_names(picture_).size() / 2, 4));
    return QSize(static_cast<int>(2 * (label_width + pin_length) + body_width),
                 static_cast<int>(title_height + (per_side + 1) * pin_pitch + 10));
}

void pinout_drawing::paintEvent(QPaintEvent*)
{
    const QStringList names = pinout_pin_names(picture_);
    if (names.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn in its own units and scaled to the widget, keeping proportions.
    const QSizeF design = sizeHint();
    const qreal scale = std::min(width() / design.width(), height() / design.height());
    painter.translate((width() - design.width() * scale) / 2, (height() - design.height() * scale) / 2);
    painter.scale(scale, scale);

    const QPalette& colours = palette();
    const auto per_side = names.size() / 2;
    const QRectF body(label_width + pin_length, title_height, body_width, (static_cast<qreal>(per_side) + 1) * pin_pitch);

    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colours.color(QPalette::WindowText));
    painter.drawText(QRectF(0, 0, design.width(), title_height - 4), Qt::AlignCenter, pinout_title(picture_));

    painter.setPen(QPen(QColor(40, 40, 40), 1.5));
    painter.setBrush(QColor(60, 60, 60));
    painter.drawRoundedRect(body, 4, 4);
    // The notch at the top edge and the dot beside pin 1.
    painter.setBrush(colours.color(QPalette::Window));
    painter.drawChord(QRectF(body.center().x() - 10, body.top() - 10, 20, 20), 180 * 16, 180 * 16);
    painter.setBrush(QColor(230, 230, 230));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(body.left() + 12, body.top() + 12), 5, 5);

    font.setPixelSize(12);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const bool left = i < per_side;
        const qsizetype row = left ? i : names.size() - 1 - i;
        const qreal y = body.top() + (static_cast<qreal>(row) + 1) * pin_pitch;
        const QRectF pin = left ? QRectF(body.left() - pin_length, y - 4, pin_length, 8)
                                : QRectF(body.right(), y - 4, pin_length, 8);
        painter.setPen(QPen(QColor(90, 90, 90), 1));
        painter.setBrush(QColor(200, 200, 200));
        painter.drawRect(pin);

        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        const QRectF number = left ? QRectF(body.left() + 4, y - 9, 30, 18) : QRectF(body.right() - 34, y - 9, 30, 18);
        painter.drawText(number, (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, QString::number(i + 1));

        font.setBold(false);
        painter.setFont(font);
        painter.setPen(colours.color(QPalette::WindowText));
        const QRectF label = left ? QRectF(0, y - 9, label_width - 4, 18)
                                  : QRectF(body.right() + pin_length + 4, y - 9, label_width - 4, 18);
        painter.drawText(label, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, names[i]);
    }
}

}  // namespace vnt::ui
