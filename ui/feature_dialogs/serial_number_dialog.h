// The serial-number settings `serial_num`: enable box, width, start address,
// step, quantity and the 16 start-value bytes mirrored in the image, with
// the address check's messages below. Every edit lands at once; OK refuses
// to close while the feature is off or the quantity is 0.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "core/wusb.h"
#include "features/serial_number.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTextEdit;

namespace vnt::ui {

struct window_services;

class serial_number_dialog final : public QDialog {
    Q_OBJECT

public:
    explicit serial_number_dialog(window_services& services);

private:
    QString caption(std::string_view control) const;
    QWidget* build_settings();
    QWidget* build_start_value();
    QWidget* build_example();
    // Runs `change` on the editor through the session, then shows the result.
    void change(const std::function<void()>& edit);
    void show_state();
    void ok();
    void cancel();

    window_services& services_;
    wusb_def& job_;  // the job block, changed only inside apply_change
    bool chinese_ = false;
    serial_number_editor editor_;
    QCheckBox* enable_ = nullptr;
    QComboBox* width_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* step_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    std::array<QLineEdit*, 2> row_addresses_{};
    std::array<QLineEdit*, serial_max_width> bytes_{};
    QTextEdit* messages_ = nullptr;
};

void open_serial_number(window_services& services);

}  // namespace vnt::ui
