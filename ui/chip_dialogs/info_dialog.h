#pragma once

#include <QDialog>

#include "app/models/device_info.h"

namespace vnt::ui {

class pinout_drawing;
struct window_services;

// The device information window: the current chip's texts, its maker's
// badge and the pin-out of the standard package of its family.
class info_dialog final : public QDialog {
    Q_OBJECT

public:
    info_dialog(const device_info_texts& texts, bool chinese, QWidget* parent = nullptr);

    pinout_picture picture() const;

private:
    pinout_drawing* pinout_ = nullptr;
};

// The Device menu's entry: the window for the current chip, modal.
void open_device_info(window_services& services);

}  // namespace vnt::ui
