// The operator's workplace: menu bar, toolbar, log, chip and data panels,
// the Manual / Auto / Setting pages and the status bar. The window composes
// its parts; each reads the application layer's models and follows the
// window model's changes.
#pragma once

#include <QMainWindow>
#include <optional>

#include "app/device_change.h"
#include "app/engine_host.h"
#include "app/models/window_model.h"
#include "app/programmer_queries.h"
#include "ui/chip_dialogs/window_desk.h"
#include "ui/common/window_services.h"
#include "ui/main_window/pass_clock.h"
#include "ui/main_window/status_bar.h"
#include "ui/main_window/window_controls.h"

class QCloseEvent;

namespace vnt::ui {

class auto_page;
class command_runner;
class dialogs;
class log_panel;
class mass_run;
class message_log;

class main_window final : public QMainWindow {
    Q_OBJECT
public:
    // `clock` paces the engine's waits; the worker's questions are asked
    // through `asker` like every other box.
    // `passes` paces its periodic passes.
    main_window(dialogs& asker, engine_clock& clock, const maker_links& links, pass_clock& passes = qt_pass_clock(),
                QWidget* parent = nullptr);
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

    message_log& log() const;
    app::engine_host& host() { return host_; }
    app::window_model& model() { return model_; }
    const mass_production& mass() const;
    // The connected programmer's ID and firmware version, as the production log records them.
    const std::optional<app::programmer_identity>& programmer() const;

    // Closes as a Yes to the question closeEvent() asks would (SIGTERM).
    void close_without_asking();

protected:
    // While an operation runs, asks first whether to stop it: No keeps it
    // running and the window open. Otherwise stops the worker (without
    // waiting for a long erase), closes the link and writes the device
    // database back: the chip, the language and the options last across runs.
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* build_pages(QWidget* parent, auto_page* automatic);
    void connect_entries();
    void connect_dialogs();

    dialogs& dialogs_;
    engine_clock& clock_;
    window_desk desk_;
    app::engine_host host_{desk_, clock_};  // each window starts the engine afresh
    app::window_model model_{host_};
    window_services services_;
    window_controls controls_;
    log_panel* log_panel_ = nullptr;
    command_runner* commands_ = nullptr;
    mass_run* mass_ = nullptr;
    bool ask_before_closing_ = true;
};

}  // namespace vnt::ui
