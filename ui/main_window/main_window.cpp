/*
 * Builds the operator's main window from the menu bar, toolbar, log, chip and data panels, the
 * three tab pages and the status bar, and wires each part to the shared window model and engine
 * host. The constructor's order matters. The log panel comes before anything that logs at once.
 * The data panel and status bar come before the command runner that takes them. The runner comes
 * before the wake hook and mass-run driver that use it. start_up() then loads the database and
 * starts the worker; closeEvent() and the destructor shut the host down.
 */
#include "ui/main_window/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/models/captions.h"
#include "app/models/message_boxes.h"
#include "app/read_twice_option.h"
#include "app/settings_store.h"
#include "core/app_dir.h"
#include "engine/engine_events.h"
#include "link/usb_binding.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/main_window/auto_page.h"
#include "ui/main_window/availability_view.h"
#include "ui/main_window/chip_panel.h"
#include "ui/main_window/command_runner.h"
#include "ui/main_window/data_panel.h"
#include "ui/main_window/log_panel.h"
#include "ui/main_window/manual_page.h"
#include "ui/main_window/mass_run.h"
#include "ui/main_window/menus.h"
#include "ui/main_window/message_log.h"
#include "ui/main_window/production_lock_view.h"
#include "ui/main_window/programmer_menu.h"
#include "ui/main_window/setting_page.h"
#include "ui/main_window/simulator_menu.h"
#include "ui/main_window/startup_pictures.h"
#include "ui/option_dialogs/manual_window.h"

namespace vnt::ui {

// Members are initialised in declaration order, so desk_ and host_ exist before model_ is built
// from host_. The logging lambda in services_ only calls log() when a line arrives, after
// log_panel_ is set below.
main_window::main_window(dialogs& asker, engine_clock& clock, const maker_links& links, pass_clock& passes,
                         QWidget* parent)
    : QMainWindow(parent),
      dialogs_(asker),
      clock_(clock),
      desk_(asker, this),
      services_{this, host_, asker, [this](const log_line& line) { log().append_line(line); }, model_}
{
    // The desktop theme's icon is used when there is one; otherwise the SVG in the program's icons
    // folder.
    setWindowIcon(QIcon::fromTheme(QStringLiteral("com.vanto.vnt561"),
                                   QIcon(QString::fromStdString((app_dir() / "icons" / "vnt561.svg").string()))));
    build_menus(*menuBar(), controls_);
    model_.programmers().take_first_free();
    // The Programmer submenu is found by object name, so build_menus must have named it after
    // main_control::programmer_use.
    follow_programmers(*menuBar()->findChild<QMenu*>(qs(name_of(main_control::programmer_use))), model_,
                       [this](const log_line& line) { log().append_line(line); });
    // Looked for once the window is up: loading the USB library takes a moment.
    QTimer::singleShot(0, this, [this] {
        // Runs on the first event-loop turn after construction; when the USB library offers no
        // simulator control, no Simulator menu is added.
        if (const auto simulator = app::simulator_control::of_library(usb_library_path()))
            add_simulator_menu(*menuBar(), *simulator, host_, [this](const QString& said) {
                log().append_line({log_colour::info, said.toStdString()});
            });
    });

    auto* outer = new QGroupBox(this);
    outer->setObjectName(QStringLiteral("groupBox9"));
    auto* column = new QVBoxLayout(outer);
    column->addWidget(build_toolbar(outer, controls_));
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    log_panel_ = new log_panel(model_, outer);
    // Stretch 1 gives the log all spare height, while the chip and data panels keep their natural
    // size.
    left->addWidget(log_panel_, 1);
    left->addWidget(new chip_panel(model_, controls_, outer));
    auto* data_view = new data_panel(model_, controls_, outer);
    left->addWidget(data_view);
    body->addLayout(left, 1);
    // Created without a parent; build_pages adds it as a tab, and the pointer is kept because
    // mass_run is handed the same page.
    auto* automatic = new auto_page(model_, controls_, services_);
    body->addWidget(build_pages(outer, automatic));
    column->addLayout(body, 1);
    setCentralWidget(outer);
    auto* status = new status_bar(*statusBar(), links, model_, controls_, asker, passes);

    show_availability(model_, controls_);
    follow_model(model_, controls_);
    // The runner takes the data panel and status bar built above, so it cannot be created earlier.
    commands_ = new command_runner(*this, model_, controls_, log(), *data_view, *status, asker, passes);
    // Every engine event, whatever its kind, only asks the runner to collect news; the destructor
    // empties this hook again.
    set_engine_wake_hook([this](engine_event) { commands_->post_news(); });
    mass_ = new mass_run(model_, controls_, *commands_, log(), *automatic, passes);
    // After a language switch or a whole-window refresh, every caption is re-applied in the
    // language the model now holds.
    model_.subscribe([this](app::window_change what) {
        if (what == app::window_change::language || what == app::window_change::whole_window)
            controls_.apply(model_.chinese_captions());
    });
    connect_entries();
    connect_dialogs();
    follow_production_lock(*this, model_, controls_, asker, log());
    // The connection starts as not seen. The lock and language changes then reach every subscriber
    // once, which fills the captions for the first time.
    model_.connection_seen(false);
    model_.changed(app::window_change::lock);
    model_.changed(app::window_change::language);
}

main_window::~main_window()
{
    // The host closes while the command runner still exists; only afterwards is the hook emptied,
    // so no later engine event reaches it.
    host_.close();
    set_engine_wake_hook({});
}

QWidget* main_window::build_pages(QWidget* parent, auto_page* automatic)
{
    auto* panel = new QGroupBox(parent);
    panel->setObjectName(QStringLiteral("groupBox1"));
    auto* layout = new QVBoxLayout(panel);
    auto* tabs = new QTabWidget(panel);
    tabs->setObjectName(QStringLiteral("tabControl1"));
    // Tabs get empty texts here; add_tab's indices 0, 1 and 2 must follow this addTab order for
    // the captions to land on the right tab.
    tabs->addTab(new manual_page(model_, controls_), QString());
    tabs->addTab(automatic, QString());
    tabs->addTab(new setting_page(model_, controls_, services_), QString());
    controls_.add_tab(main_control::tab_manual, tabs, 0);
    controls_.add_tab(main_control::tab_auto, tabs, 1);
    controls_.add_tab(main_control::tab_setting, tabs, 2);
    layout->addWidget(tabs);
    return panel;
}

// Only valid after the constructor has created log_panel_.
message_log& main_window::log() const { return log_panel_->log(); }

const mass_production& main_window::mass() const { return mass_->state(); }

const std::optional<app::programmer_identity>& main_window::programmer() const { return commands_->programmer(); }

void main_window::connect_entries()
{
    connect(controls_.entry(main_control::edit_clear_log), &QAction::triggered, &log(), &QTextEdit::clear);
    connect(controls_.entry(main_control::file_exit), &QAction::triggered, this, &QWidget::close);
    connect(controls_.entry(main_control::language_english), &QAction::triggered, this,
            [this] { switch_language(false); });
    connect(controls_.entry(main_control::language_chinese), &QAction::triggered, this,
            [this] { switch_language(true); });
    connect(controls_.entry(main_control::help_content), &QAction::triggered, this,
            [this] { open_manual(dialogs_, this, app_dir(), host_.job().job.chinese()); });
}

bool main_window::start_up()
{
    const app::startup_view start = host_.changes().start_up();
    // The stored read-twice choice and the captions are applied before any early return, so even a
    // failed start is logged in the right language.
    app::use_stored_read_twice();
    model_.changed(app::window_change::language);
    // Without the database only the device log is shown; neither the worker nor the start-up
    // pictures start.
    if (!start.database_loaded) {
        log().show_lines(start.device.log);
        return false;
    }
    show_device(start.device);
    // A chip that could not be applied is still shown, but nothing is started.
    if (!start.device.applied)
        return false;
    host_.start();
    log_panel_->pictures().start();
    return true;
}

void main_window::show_device(const app::device_view& view) { model_.show_device(view); }

void main_window::close_without_asking()
{
    // Only the running-command question is skipped; closeEvent still stops mass production, closes
    // the host and stores the settings.
    ask_before_closing_ = false;
    close();
}

void main_window::closeEvent(QCloseEvent* event)
{
    // The question appears only while a command is pending; a No ignores the event, so the window
    // stays open.
    if (ask_before_closing_ && host_.command_pending() &&
        !dialogs_.ask_yes_no(this, {message_style::warning, windowTitle(),
                                    qs(quit_while_running_question(host_.job().job.chinese())), true})) {
        event->ignore();
        return;
    }
    // Teardown order: mass production stops, the host closes, then the settings are written. A
    // failure to store them is reported, but the window still closes.
    mass_->stop();
    host_.close();
    if (const auto failure = app::store_settings())
        dialogs_.show_message(this, {message_style::warning, windowTitle(), qs(*failure)});
    QMainWindow::closeEvent(event);
}

void main_window::switch_language(bool chinese)
{
    // The host is given index 1 for Chinese and 0 for English.
    const log_line said = host_.changes().switch_language(chinese ? 1 : 0);
    controls_.entry(main_control::language_english)->setChecked(true);
    controls_.entry(main_control::language_chinese)->setChecked(false);
    // Captions and the data-file display are both refreshed before the host's reply is logged.
    model_.changed(app::window_change::language);
    model_.changed(app::window_change::data_file);
    log().show_lines({said});
}

}  // namespace vnt::ui
