// The options window (`option`): sound, clear-buffer, pin and ID checks,
// the action on a wrong ID, the erase mode and whether Read Chip reads twice. It has no OK or Cancel:
// every change lands in the job block at once, and closing it makes the
// options the database header's defaults.
#pragma once

#include <QDialog>

#include "app/models/option_dialogs.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace vnt::ui {

struct window_services;

class option_window final : public QDialog {
    Q_OBJECT
public:
    option_window(window_services& services, bool chinese);

private:
    void show_view();
    void change(const std::function<void()>& set);

    window_services& services_;
    option_dialog model_;
    QCheckBox* sound_ = nullptr;
    QCheckBox* clear_buffer_ = nullptr;
    QCheckBox* check_pins_ = nullptr;
    QCheckBox* check_id_ = nullptr;
    QLabel* id_error_label_ = nullptr;
    QComboBox* id_error_ = nullptr;
    QComboBox* erase_ = nullptr;
    QCheckBox* read_twice_ = nullptr;
};

// Runs the window; afterwards the options go into the header and the main
// window offers its operations anew.
void open_options(window_services& services);

}  // namespace vnt::ui
