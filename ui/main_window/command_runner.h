// The window's side of the commands: hands the code of a menu entry or
// button to the worker, takes what the engine reports in one news pass at a
// time (messages, questions, ends of commands), asks the programmer who it
// is once per connection and tells the parts of the connection.
#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/change_signal.h"
#include "app/programmer_queries.h"
#include "engine/front_pump.h"
#include "ui/main_window/pass_clock.h"

class QWidget;

namespace vnt::app {
class window_model;
struct controller_news;
}  // namespace vnt::app

namespace vnt::ui {

class data_panel;
class dialogs;
class message_log;
class status_bar;
class window_controls;

class command_runner final : public QObject {
    Q_OBJECT
public:
    command_runner(QWidget& window, app::window_model& model, window_controls& controls, message_log& log,
                   data_panel& data, status_bar& status, dialogs& asker, pass_clock& passes);

    // False when it was refused at once (the refusal is logged).
    bool issue(std::uint32_t code, bool prepare = true);
    // Any thread: asks for a news pass on the window's thread.
    void post_news();
    // The busy cursor while a short exchange runs on a helper.
    void show_busy();

    // The connected programmer's ID and firmware version, as the production log records them.
    const std::optional<app::programmer_identity>& programmer() const { return programmer_; }

    // Told in each news pass: the code handed to the worker, the end of a
    // command, then the end of the pass.
    app::change_signal<std::uint32_t> handed_over;
    app::change_signal<finished_command> finished;
    app::change_signal<> news_passed;

private:
    void after_click(const std::optional<log_line>& refusal);
    void news_pass();
    void show_news(const app::controller_news& news);
    void display_tick();

    QWidget& window_;
    app::window_model& model_;
    message_log& log_;
    data_panel& data_;
    status_bar& status_;
    dialogs& dialogs_;
    std::atomic<bool> news_posted_{false};
    bool in_news_ = false;                                // a question's dialog runs inside a news pass
    std::optional<app::programmer_identity> programmer_;  // asked once per connection
    std::unique_ptr<pass_timer> display_timer_;
};

}  // namespace vnt::ui
