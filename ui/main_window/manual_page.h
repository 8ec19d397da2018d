// The Manual page: one button per operation; an I2C EEPROM, which has no
// Erase or Blank Check, shows Program and Verify in their places.
#pragma once

#include <QWidget>

class QGridLayout;

namespace vnt::app {
class window_model;
}

namespace vnt::ui {

class window_controls;

class manual_page final : public QWidget {
    Q_OBJECT
public:
    manual_page(app::window_model& model, window_controls& controls);

private:
    void place_program_buttons(bool i2c_layout);

    window_controls& controls_;
    QGridLayout* operation_grid_ = nullptr;
};

}  // namespace vnt::ui
