// The operator's workplace: menu bar, toolbar, log, chip and data panels,
// the Manual / Auto / Setting pages and the status bar. It shows what the
// application layer computes and hands the operator's clicks back to it.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/device_change.h"
#include "app/engine_host.h"
#include "app/models/mass_production.h"
#include "app/programmer_queries.h"
#include "engine/engine_events.h"
#include "ui/chip_dialogs/window_desk.h"
#include "ui/common/window_services.h"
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
class QTimer;
class QToolBar;

namespace vnt::ui {

class dialogs;
class message_log;
class startup_animation;

// What the status bar links to, from our settings file.
struct maker_links {
    QString name;
    QString site;
    QString mail;
};

class main_window final : public QMainWindow {
    Q_OBJECT
public:
    // `clock` paces the engine's waits; the worker's questions are asked
    // through `asker` like every other box.
    main_window(dialogs& asker, engine_clock& clock, maker_links links, QWidget* parent = nullptr);
    ~main_window() override;

    // The start-up: database, the remembered chip and its files, then the
    // view and the worker. False when a data file is missing; the log then
    // says which, no worker runs and every command is refused.
    bool start_up();

    // Shows a chip made current by the application layer (start-up,
    // selection dialog, project file).
    void show_device(const app::device_view& view);

    // The Language menu entries.
    void switch_language(bool chinese);

    message_log& log() const { return *log_; }
    // What a dialog opened from this window works with.
    window_services& services() { return services_; }
    app::engine_host& host() { return host_; }
    const mass_production& mass() const { return mass_; }
    // The connected programmer's ID and firmware version, as the production log records them.
    const std::optional<app::programmer_identity>& programmer() const { return programmer_; }
    // Brings the parts a dialog's change touched up to date.
    void refresh(window_part part);

protected:
    // Stops the worker (without waiting for a long erase), closes the link
    // and writes the device database back: the chip, the language and the
    // options last across runs.
    void closeEvent(QCloseEvent* event) override;
    // Double clicks on the counters reset them.
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    void connect_commands();
    // Runs `change` to the job block through the session; a refusal is logged.
    bool change_job(const std::function<void(app::job_edit&)>& change);
    std::size_t spi_speed_shown();
    void choose_items();
    // The Auto items and the area boxes as the job block holds them.
    void show_job_items();
    void connect_dialogs();
    void start_timers();

    // Commands and what the engine reports.
    // False when it was refused at once (the refusal is logged).
    bool issue(std::uint32_t code, bool prepare = true);
    void after_click(const std::optional<log_line>& refusal);
    void post_news();
    void news_pass();
    void show_news(const app::controller_news& news);
    void end_of_command(const finished_command& done);
    void display_tick();
    void progress_tick();
    void show_busy();

    // Mass production (Auto page).
    void toggle_mass_production();
    void mass_tick();
    mass_inputs mass_state() const;
    void apply_mass(const mass_actions& actions);
    void show_counters();
    // One line of the production log for a counted automatic run.
    void log_production_run(std::uint32_t result);

    // Applying what the application layer computed.
    void apply_captions();
    void apply_availability(const app::operation_availability& availability);
    void apply_programming_area(const programming_area_view& area);
    void place_program_buttons(bool i2c_layout);
    // The Data File and File Checksum fields, from the buffer's origin.
    void show_data_file();
    void refresh_setting_lists();
    void show_connection(bool connected);

    QAction* entry(std::string_view key) const;
    QAbstractButton* button(std::string_view key) const;

    dialogs& dialogs_;
    engine_clock& clock_;
    window_desk desk_;
    app::engine_host host_{desk_, clock_};  // each window starts the engine afresh
    mass_production mass_;
    window_services services_;
    std::atomic<bool> news_posted_{false};
    bool in_news_ = false;                                // a question's dialog runs inside a news pass
    std::optional<mass_query> mass_answer_;               // the tick's queries, applied after the news pass
    std::optional<app::programmer_identity> programmer_;  // asked once per connection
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
    QTimer* mass_timer_ = nullptr;
    QTimer* progress_timer_ = nullptr;
    startup_animation* startup_pictures_ = nullptr;
};

}  // namespace vnt::ui
