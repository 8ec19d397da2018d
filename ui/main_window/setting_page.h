// The Setting page: SPI I/O width, programming areas, SPI speed, automatic
// serial numbers and UID encryption, each written to the job block, with
// small buttons that open the dialogs of their menu entries.
#pragma once

#include <QWidget>
#include <cstddef>

#include "app/models/main_window_controls.h"
#include "app/models/window_model.h"
#include "core/wusb.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QPushButton;

namespace vnt::ui {

class window_controls;
struct window_services;

class setting_page final : public QWidget {
    Q_OBJECT
public:
    setting_page(app::window_model& model, window_controls& controls, window_services& services);

private:
    QGroupBox* add_box(main_control key);
    QComboBox* add_list(QGroupBox* box, QLayout* layout, main_control key);
    QPushButton* add_opener(QGroupBox* box, QLayout* layout, main_control entry_key);
    QCheckBox* add_area(QGroupBox* box, const QString& text, const QString& name, void (*click)(wusb_def&, bool));
    void connect_lists();

    void follow(app::window_change what);
    void show_device();
    void refresh_lists();
    void show_connection();
    std::size_t spi_speed_shown();

    app::window_model& model_;
    window_controls& controls_;
    window_services& services_;
    QComboBox* spi_io_list_ = nullptr;
    QComboBox* spi_speed_list_ = nullptr;
    QComboBox* auto_sn_list_ = nullptr;
    QComboBox* uid_list_ = nullptr;
    QCheckBox* flash_area_ = nullptr;
    QCheckBox* security_area_ = nullptr;
    QLabel* security_size_ = nullptr;
    QCheckBox* status_area_ = nullptr;
    QPushButton* editor_opener_ = nullptr;
    QPushButton* uid_opener_ = nullptr;
};

}  // namespace vnt::ui
