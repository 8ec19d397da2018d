// The chip panel: type, manufacturer, size, adapter and working voltage of
// the chip made current, with a picture of a chip.
#pragma once

#include <QGroupBox>

class QLineEdit;

namespace vnt::app {
class window_model;
}

namespace vnt::ui {

class window_controls;

class chip_panel final : public QGroupBox {
    Q_OBJECT
public:
    chip_panel(app::window_model& model, window_controls& controls, QWidget* parent);

private:
    void show_chip(const app::window_model& model);

    QLineEdit* type_ = nullptr;
    QLineEdit* manufacturer_ = nullptr;
    QLineEdit* size_ = nullptr;
    QLineEdit* adapter_ = nullptr;
    QLineEdit* volt_ = nullptr;
};

}  // namespace vnt::ui
