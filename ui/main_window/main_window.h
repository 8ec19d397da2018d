// The operator's workplace: menu bar, toolbar, log, chip and data panels,
// the Manual / Auto / Setting pages and the status bar. It shows what the
// application layer computes and hands the operator's clicks back to it.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <string>
#include <string_view>

#include "app/device_change.h"
#include "ui/main_window/caption_registry.h"

class QAbstractButton;
class QAction;
class QCloseEvent;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTabWidget;
class QToolBar;

namespace vnt::ui {

class dialogs;
class message_log;

// What the status bar links to, from our settings file.
struct maker_links {
    QString name;
    QString site;
    QString mail;
};

class main_window final : public QMainWindow {
    Q_OBJECT
public:
    main_window(dialogs& asker, maker_links links, QWidget* parent = nullptr);

    // The start-up: database, the remembered chip and its files, then the
    // view. False when a data file is missing; the log then says which.
    bool start_up();

    // Shows a chip made current by the application layer (start-up,
    // selection dialog, project file).
    void show_device(const app::device_view& view);

    // The Language menu entries.
    void switch_language(bool chinese);

    message_log& log() const { return *log_; }

protected:
    // Writes the device database back: the chip, the language and the
    // options last across runs.
    void closeEvent(QCloseEvent* event) override;

private:
    // Building, in the order the window shows them.
    void build_menus();
    QMenu* add_menu(std::string_view key);
    QAction* add_entry(QMenu* menu, std::string_view key);
    void build_toolbar(QWidget* parent);
    QWidget* build_log_panel(QWidget* parent);
    QWidget* build_chip_panel(QWidget* parent);
    QWidget* build_data_panel(QWidget* parent);
    QWidget* build_operation_panel(QWidget* parent);
    QWidget* build_manual_page();
    QWidget* build_auto_page();
    QWidget* build_setting_page();
    void build_status_bar();
    QLineEdit* add_field(QGridLayout* grid, int row, std::string_view caption_key, QWidget* parent);
    QAbstractButton* add_button(QAbstractButton* button, std::string_view key);
    void connect_actions();

    // Applying what the application layer computed.
    void apply_captions();
    void apply_availability(const app::operation_availability& availability);
    void apply_programming_area(const programming_area_view& area);
    void place_program_buttons(bool i2c_layout);
    void refresh_setting_lists();
    void show_connection(bool connected);

    QAction* entry(std::string_view key) const;
    QAbstractButton* button(std::string_view key) const;

    dialogs& dialogs_;
    maker_links links_;
    caption_registry captions_;
    QHash<QString, QAction*> entries_;
    QHash<QString, QAbstractButton*> buttons_;

    QToolBar* toolbar_ = nullptr;
    message_log* log_ = nullptr;
    QLineEdit* type_field_ = nullptr;
    QLineEdit* manufacturer_field_ = nullptr;
    QLineEdit* size_field_ = nullptr;
    QLineEdit* adapter_field_ = nullptr;
    QLineEdit* volt_field_ = nullptr;
    QLineEdit* data_file_field_ = nullptr;
    QLineEdit* file_sum_field_ = nullptr;
    QLineEdit* buffer_sum_field_ = nullptr;
    QGridLayout* operation_grid_ = nullptr;
    QLineEdit* success_counter_ = nullptr;
    QLineEdit* fail_counter_ = nullptr;
    QComboBox* spi_io_list_ = nullptr;
    QComboBox* spi_speed_list_ = nullptr;
    QComboBox* auto_sn_list_ = nullptr;
    QComboBox* uid_list_ = nullptr;
    QLabel* flash_area_ = nullptr;
    QCheckBox* security_area_ = nullptr;
    QLabel* security_size_ = nullptr;
    QCheckBox* status_area_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* maker_link_ = nullptr;
    QLabel* mail_link_ = nullptr;
    QLabel* no_device_ = nullptr;
    QLabel* connected_ = nullptr;
};

}  // namespace vnt::ui
