#pragma once

#include <QStringList>
#include <QWidget>

#include "app/models/device_info.h"

namespace vnt::ui {

// The pin names of a standard package, pin 1 first; empty for none.
QStringList pinout_pin_names(pinout_picture picture);
// The package's caption drawn above it.
QString pinout_title(pinout_picture picture);

// The standard package of a chip family with its pin names, drawn as vectors.
class pinout_drawing final : public QWidget {
    Q_OBJECT

public:
    explicit pinout_drawing(QWidget* parent = nullptr);

    void set_picture(pinout_picture picture);
    pinout_picture picture() const { return picture_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    pinout_picture picture_ = pinout_picture::none;
};

}  // namespace vnt::ui
