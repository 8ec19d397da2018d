// The data panel: the data file, its checksum and the buffer's checksum.
#pragma once

#include <QGroupBox>

class QLineEdit;

namespace vnt::app {
class window_model;
}

namespace vnt::ui {

class window_controls;

class data_panel final : public QGroupBox {
    Q_OBJECT
public:
    data_panel(app::window_model& model, window_controls& controls, QWidget* parent);

    // A command's end reported the buffer's new checksum.
    void show_buffer_sum(const QString& text);

private:
    // The Data File and File Checksum fields, from the buffer's origin.
    void show_data_file();

    app::window_model& model_;
    QLineEdit* data_file_ = nullptr;
    QLineEdit* file_sum_ = nullptr;
    QLineEdit* buffer_sum_ = nullptr;
};

}  // namespace vnt::ui
