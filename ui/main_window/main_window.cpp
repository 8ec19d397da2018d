#include "ui/main_window/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <array>

#include "app/auto_items.h"
#include "app/data_file_fields.h"
#include "app/models/setting_page.h"
#include "app/read_twice_option.h"
#include "app/settings_store.h"
#include "core/app_dir.h"
#include "core/database.h"
#include "link/usb_binding.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/main_window/message_log.h"
#include "ui/main_window/simulator_menu.h"
#include "ui/main_window/startup_pictures.h"
#include "ui/option_dialogs/manual_window.h"

namespace vnt::ui {
namespace {

// The controls of each Auto-page item, by app::auto_item.
struct item_controls {
    std::string_view check_box;
    std::string_view button;  // on the Manual page
    std::string_view entry;   // in the Operate menu
};
constexpr std::array<item_controls, app::auto_item_count> controls_of_item{{
    {"auto.item.erase", "manual.erase", "operate.erase"},
    {"auto.item.blank", "manual.blank", "operate.blank"},
    {"auto.item.program", "manual.program", "operate.program"},
    {"auto.item.verify", "manual.verify", "operate.verify"},
    {"auto.item.write_config", "manual.write_config", "operate.write_config"},
    {"auto.item.security", "manual.write_security", "operate.write_security"},
}};

bool stays_hidden(std::string_view button_key)
{
    return button_key == "manual.write_security" || button_key == "manual.read_security";
}

bool chinese_captions(const app::engine_host& host) { return main_captions_chinese(host.job().header.language()); }

void set_items(QComboBox* list, const QStringList& items, qsizetype shown)
{
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(static_cast<int>(shown));
}

}  // namespace

main_window::main_window(dialogs& asker, engine_clock& clock, maker_links links, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(asker),
      clock_(clock),
      desk_(asker, this),
      services_{this, host_, asker, [this](const log_line& line) { log_->append_line(line); },
                [this](window_part part) { refresh(part); }},
      links_(std::move(links)),
      captions_(main_window_captions())
{
    set_engine_wake_hook([this](engine_event) { post_news(); });
    setWindowTitle(qs(product_name) + qs(product_version));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("com.vanto.vnt561"),
                                   QIcon(QString::fromStdString((app_dir() / "icons" / "vnt561.svg").string()))));
    build_menus();
    // Looked for once the window is up: loading the USB library takes a moment.
    QTimer::singleShot(0, this, [this] {
        if (const auto simulator = app::simulator_control::of_library(usb_library_path()))
            add_simulator_menu(*menuBar(), *simulator, host_, [this](const QString& said) {
                log_->append_line({log_colour::info, said.toStdString()});
            });
    });

    auto* outer = new QGroupBox(this);
    outer->setObjectName(QStringLiteral("groupBox9"));
    auto* column = new QVBoxLayout(outer);
    build_toolbar(outer);
    column->addWidget(toolbar_);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(build_log_panel(outer), 1);
    left->addWidget(build_chip_panel(outer));
    left->addWidget(build_data_panel(outer));
    body->addLayout(left, 1);
    body->addWidget(build_operation_panel(outer));
    column->addLayout(body, 1);
    setCentralWidget(outer);
    build_status_bar();

    connect_actions();
    connect_commands();
    connect_dialogs();
    show_connection(false);
    apply_captions();
    start_timers();
}

main_window::~main_window()
{
    host_.close();
    set_engine_wake_hook({});
}

QAction* main_window::entry(std::string_view key) const { return entries_.value(qs(key)); }

QAbstractButton* main_window::button(std::string_view key) const { return buttons_.value(qs(key)); }

void main_window::connect_actions()
{
    connect(entry("edit.clear_log"), &QAction::triggered, log_, &QTextEdit::clear);
    connect(entry("file.exit"), &QAction::triggered, this, &QWidget::close);
    connect(entry("language.english"), &QAction::triggered, this, [this] { switch_language(false); });
    connect(entry("language.chinese"), &QAction::triggered, this, [this] { switch_language(true); });

    connect(entry("help.content"), &QAction::triggered, this,
            [this] { open_manual(dialogs_, this, app_dir(), host_.job().job.chinese()); });

    for (const auto& controls : controls_of_item)
        connect(button(controls.check_box), &QAbstractButton::clicked, this, &main_window::choose_items);
    const auto area_box = [this](QCheckBox* box, void (*click)(wusb_def&, bool)) {
        connect(box, &QAbstractButton::clicked, this, [this, box, click](bool ticked) {
            if (!change_job([&](app::job_edit& j) { click(j.job, ticked); }))
                box->setChecked(!ticked);
        });
    };
    area_box(security_area_, security_area_click);
    area_box(status_area_, status_area_click);
    connect(spi_io_list_, &QComboBox::textActivated, this, [this](const QString& item) {
        std::optional<spi_io_list> shown;
        change_job([&](app::job_edit& j) { shown = choose_spi_io(j.job, item.toStdString()); });
        const QSignalBlocker quiet(spi_io_list_);
        if (!shown) {
            // Refused: the list shows the width the job block still holds.
            const int width = host_.job().job.spi_width();
            spi_io_list_->setCurrentText(qs(width == 4 ? spi_io_x4 : width == 2 ? spi_io_x2 : spi_io_x1));
            return;
        }
        spi_io_list_->setCurrentText(qs(shown->shown));
        spi_io_list_->setEnabled(shown->enabled);
    });
    connect(spi_speed_list_, &QComboBox::textActivated, this, [this](const QString& item) {
        const bool chinese = chinese_captions(host_);
        std::string_view shown = spi_speed_items(chinese)[spi_speed_shown()];
        change_job([&](app::job_edit& j) { shown = choose_spi_speed(j.job, item.toStdString(), chinese); });
        const QSignalBlocker quiet(spi_speed_list_);
        spi_speed_list_->setCurrentText(qs(shown));
    });
}

// An unknown speed code becomes Normal in the job block when the session
// allows a change; while a command holds the block the list shows Normal.
std::size_t main_window::spi_speed_shown()
{
    std::size_t position = 0;
    if (!host_.apply([&](app::job_edit& j) { position = spi_speed_position(j.job); }).done()) {
        wusb_def shown = host_.job().job;
        position = spi_speed_position(shown);
    }
    return position;
}

bool main_window::change_job(const std::function<void(app::job_edit&)>& change)
{
    const auto outcome = host_.apply(change);
    if (!outcome.done())
        log_->append_line(*outcome.refusal);
    return outcome.done();
}

void main_window::choose_items()
{
    app::item_choice chosen{};
    for (std::size_t i = 0; i < chosen.size(); ++i)
        chosen[i] = button(controls_of_item[i].check_box)->isChecked();
    std::optional<app::auto_item> refused;
    if (change_job([&](app::job_edit& j) { refused = app::choose_auto_items(j.job, j.device, chosen); })) {
        if (refused)
            button(controls_of_item[static_cast<std::size_t>(*refused)].check_box)->setChecked(false);
    }
    // The boxes show what the job block holds, also after a refusal.
    show_job_items();
}

void main_window::show_job_items()
{
    const auto& steps = host_.job().job.auto_steps();
    for (std::size_t i = 0; i + 1 < app::auto_item_count; ++i)
        button(controls_of_item[i].check_box)->setChecked(steps[i] == 1);
    button(controls_of_item[app::auto_item_count - 1].check_box)->setChecked(host_.job().job.secreg_on() == 1);
    security_area_->setChecked(host_.job().job.area_secreg() == 1);
    status_area_->setChecked(host_.job().job.area_cfg() == 1);
}

bool main_window::start_up()
{
    const app::startup_view start = host_.changes().start_up();
    app::use_stored_read_twice();
    apply_captions();
    if (!start.database_loaded) {
        log_->show_lines(start.device.log);
        return false;
    }
    show_device(start.device);
    if (!start.device.applied)
        return false;
    host_.start();
    startup_pictures_->start();
    return true;
}

void main_window::closeEvent(QCloseEvent* event)
{
    mass_timer_->stop();
    host_.close();
    if (const auto failure = app::store_settings())
        dialogs_.show_message(this, {message_style::warning, windowTitle(), qs(*failure)});
    QMainWindow::closeEvent(event);
}

void main_window::switch_language(bool chinese)
{
    const log_line said = host_.changes().switch_language(chinese ? 1 : 0);
    entry("language.english")->setChecked(true);
    entry("language.chinese")->setChecked(false);
    apply_captions();
    show_data_file();
    log_->show_lines({said});
}

void main_window::apply_captions()
{
    captions_.apply(chinese_captions(host_));
    refresh_setting_lists();
}

void main_window::refresh_setting_lists()
{
    const bool chinese = chinese_captions(host_);
    QStringList speeds;
    for (const auto item : spi_speed_items(chinese))
        speeds << qs(item);
    set_items(spi_speed_list_, speeds, static_cast<qsizetype>(spi_speed_shown()));

    QStringList serial;
    for (const auto item : auto_sn_items(chinese))
        serial << qs(item);
    set_items(auto_sn_list_, serial, serial.indexOf(qs(auto_sn_shown(host_.job().job, chinese))));
}

void main_window::show_device(const app::device_view& view)
{
    manufacturer_field_->setText(qs(view.panel.manufacturer));
    type_field_->setText(qs(view.panel.type_name));
    adapter_field_->setText(qs(view.panel.package));
    size_field_->setText(qs(view.panel.size));
    volt_field_->setText(qs(view.panel.work_volt));
    show_data_file();
    log_->show_lines(view.log);
    if (!view.applied)
        return;

    if (view.availability)
        apply_availability(*view.availability);
    apply_programming_area(view.area);
    if (view.spi_io_items) {
        QStringList items;
        for (const auto item : *view.spi_io_items)
            items << qs(item);
        set_items(spi_io_list_, items, spi_io_shown(host_.job().job, *view.spi_io_items));
    }
    button("setting.nand")->setVisible(view.nand_options);
    entry("device.nand")->setEnabled(view.nand_options);
    place_program_buttons(view.i2c_layout);
    buffer_sum_field_->setText(qs(view.buffer_sum_text));
    refresh_setting_lists();
}

void main_window::show_data_file()
{
    const app::data_file_fields shown = app::data_file_shown(app::buffer_origin(), chinese_captions(host_));
    data_file_field_->setText(qs(shown.data_file));
    file_sum_field_->setText(qs(shown.file_sum_text));
}

void main_window::apply_availability(const app::operation_availability& availability)
{
    const auto apply_control = [this](std::string_view button_key, std::string_view entry_key,
                                      const app::control_state& state) {
        if (QAbstractButton* shown = button(button_key)) {
            if (!stays_hidden(button_key))
                shown->setVisible(state.shown);
            shown->setEnabled(state.enabled);
        }
        entry(entry_key)->setEnabled(state.enabled);
    };
    for (std::size_t i = 0; i < app::auto_item_count; ++i) {
        const auto& controls = controls_of_item[i];
        const app::item_state& item = availability.items[i];
        QAbstractButton* box = button(controls.check_box);
        box->setVisible(item.shown);
        box->setEnabled(item.enabled);
        box->setChecked(item.checked);
        apply_control(controls.button, controls.entry, availability.actions[i]);
    }
    apply_control("manual.read_config", "operate.read_config", availability.read_config);
    apply_control("toolbConfig", "device.config", availability.config_editor);
    apply_control("manual.read_security", "operate.read_security", availability.read_security);
    entry("operate.read_id")->setEnabled(availability.read_id_enabled);
}

void main_window::apply_programming_area(const programming_area_view& area)
{
    flash_area_->setText(qs(area.flash_text));
    security_area_->setChecked(area.security.checked);
    security_area_->setEnabled(area.security.enabled);
    security_size_->setText(qs(area.security_size_text));
    status_area_->setChecked(area.status.checked);
    status_area_->setEnabled(area.status.enabled);
    findChild<QAbstractButton*>(QStringLiteral("device.config.button"))->setEnabled(area.editor_enabled);
    spi_io_list_->setEnabled(area.spi_lists_enabled);
    spi_speed_list_->setEnabled(area.spi_lists_enabled);
}

void main_window::place_program_buttons(bool i2c_layout)
{
    // An I2C EEPROM has no Erase or Blank Check: Program and Verify take their places.
    QAbstractButton* program = button("manual.program");
    QAbstractButton* verify = button("manual.verify");
    operation_grid_->removeWidget(program);
    operation_grid_->removeWidget(verify);
    operation_grid_->addWidget(button("manual.erase"), 0, 0);
    operation_grid_->addWidget(button("manual.blank"), 0, 1);
    const int row = i2c_layout ? 0 : 1;
    operation_grid_->addWidget(program, row, 0);
    operation_grid_->addWidget(verify, row, 1);
}

void main_window::show_connection(bool connected)
{
    no_device_->setVisible(!connected);
    connected_->setVisible(connected);
    entry("device.uid")->setEnabled(connected);
    const uid_box uid = uid_box_state(connected, host_.job().job);
    uid_list_->setCurrentText(qs(uid.shown));
    uid_list_->setEnabled(uid.enabled);
    findChild<QAbstractButton*>(QStringLiteral("device.uid.button"))->setEnabled(uid.enabled);
    // Shown at start; once connected it follows the programmer's support for stand-alone data.
    if (connected)
        entry("device.offline")->setVisible(host_.offline_storage());
}

}  // namespace vnt::ui
