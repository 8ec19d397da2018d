// The Auto page's mass production: the 800 ms tick asks the application
// layer what to do, runs its queries off the window thread and shows the
// prompts, the run's messages and the counters it reports. Every counted
// automatic run, single or mass, writes a line of the production log; the
// result panel shows the outcome of each until the next one is handed over.
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/models/mass_production.h"
#include "app/models/result_panel.h"
#include "ui/main_window/pass_clock.h"

class QLineEdit;

namespace vnt::app {
class window_model;
}

namespace vnt::ui {

class auto_page;
class command_runner;
class message_log;
class result_display;
class window_controls;

class mass_run final : public QObject {
    Q_OBJECT
public:
    mass_run(app::window_model& model, window_controls& controls, command_runner& commands, message_log& log,
             auto_page& page, pass_clock& passes);

    const mass_production& state() const { return mass_; }
    const result_panel& result() const { return panel_; }
    // Closing the window stops the tick.
    void stop() const;

protected:
    // Double clicks on the counters reset them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggle();
    void tick();
    void apply(const mass_actions& actions);
    void show_counters();
    void show_result();
    void keep_stop_after(int good_chips);
    // One line of the production log for a counted automatic run.
    void log_production_run(std::uint32_t result);

    app::window_model& model_;
    command_runner& commands_;
    message_log& log_;
    QLineEdit& success_counter_;
    QLineEdit& fail_counter_;
    result_display& result_;
    mass_production mass_;
    result_panel panel_;
    std::unique_ptr<pass_timer> timer_;
    std::optional<mass_query> answer_;  // the tick's queries, applied after the news pass
};

}  // namespace vnt::ui
