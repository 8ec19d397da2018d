#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>
#include <vector>

class QPainter;
class QPalette;
class QRectF;

namespace vnt::ui {

struct package_pin {
    QString label;
    QColor colour;
};

// The size a package of `pin_count` pins is designed at; painting scales it.
QSizeF package_design_size(std::size_t pin_count);

// A dual-in-line package scaled into `area`, keeping its proportions: pins
// 1 to n/2 down the left side, the rest up the right side, pin 1 marked by a
// dot and the notch, each pin's label outside beside it.
void paint_package(QPainter& painter, const QRectF& area, const QPalette& palette, const QString& title,
                   const std::vector<package_pin>& pins);

}  // namespace vnt::ui
