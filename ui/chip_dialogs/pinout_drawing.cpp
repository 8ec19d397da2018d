/*
 * Shows the standard package of a chip family. Fixed pin-name lists and titles for each
 * pinout_picture feed paint_package, with every pin in one grey. set_picture also writes an
 * accessible description, hides the widget for none and calls updateGeometry, because the size
 * hint follows the pin count.
 */
#include "ui/chip_dialogs/pinout_drawing.h"

#include <QPainter>

#include "ui/chip_dialogs/package_painter.h"

namespace vnt::ui {

QStringList pinout_pin_names(pinout_picture picture)
{
    switch (picture) {
    case pinout_picture::spi_8:
        // Entry i names pin i+1, so each list's order is the order pins are numbered round the
        // package.
        return {"/CS", "DO (IO1)", "/WP (IO2)", "GND", "DI (IO0)", "CLK", "/HOLD or /RESET (IO3)", "VCC"};
    case pinout_picture::spi_16:
        return {"/HOLD (IO3)", "VCC", "NC or /RESET", "NC", "NC", "NC", "/CS",      "DO (IO1)",
                "/WP (IO2)",   "GND", "NC",           "NC", "NC", "NC", "DI (IO0)", "CLK"};
    case pinout_picture::eeprom_24: return {"A0", "A1", "A2", "GND", "SDA", "SCL", "WP", "VCC"};
    case pinout_picture::eeprom_93: return {"CS", "SK", "DI", "DO", "GND", "ORG", "NC or DC", "VCC"};
    case pinout_picture::none: break;
    }
    // Reached for none, giving no pins; paint_package then draws nothing.
    return {};
}

QString pinout_title(pinout_picture picture)
{
    switch (picture) {
    case pinout_picture::spi_8: return QStringLiteral("SPI FLASH  SOP8 / DIP8");
    case pinout_picture::spi_16: return QStringLiteral("SPI FLASH  SOP16");
    case pinout_picture::eeprom_24: return QStringLiteral("24 EEPROM  SOP8 / DIP8");
    case pinout_picture::eeprom_93: return QStringLiteral("93 EEPROM  SOP8 / DIP8");
    case pinout_picture::none: break;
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
        // Produces text such as "1 /CS, 2 DO (IO1), …" for screen readers.
        described << QStringLiteral("%1 %2").arg(pin + 1).arg(names[pin]);
    }
    setAccessibleDescription(described.join(QStringLiteral(", ")));
    setVisible(picture != pinout_picture::none);
    updateGeometry();
    update();
}

QSize pinout_drawing::sizeHint() const
{
    // A none picture has no pins but still gets the four-per-side minimum of 426x166; the widget
    // is hidden then anyway.
    return package_design_size(static_cast<std::size_t>(pinout_pin_names(picture_).size())).toSize();
}

void pinout_drawing::paintEvent(QPaintEvent*)
{
    std::vector<package_pin> pins;
    for (const QString& name : pinout_pin_names(picture_)) {
        pins.push_back({name, QColor(200, 200, 200)});
    }
    QPainter painter(this);
    paint_package(painter, QRectF(rect()), palette(), pinout_title(picture_), pins);
}

}  // namespace vnt::ui
