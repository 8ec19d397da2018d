/*
 * Wires every main-window control that has a command code to issue, which hands the code to the
 * engine host and logs an immediate refusal. Results come back in news passes. post_news queues a
 * pass from any thread, and the 500 ms display timer runs one on each tick after checking the
 * connection. Each pass logs lines, shows the buffer checksum, notifies the signals and updates
 * the busy cursor.
 */
#include "ui/main_window/command_runner.h"

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

#include "app/engine_host.h"
#include "app/models/window_model.h"
#include "ui/chip_dialogs/pins_dialog.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/main_window/data_panel.h"
#include "ui/main_window/message_log.h"
#include "ui/main_window/status_bar.h"
#include "ui/main_window/window_controls.h"

namespace vnt::ui {
namespace {

constexpr int display_period_ms = 500;

}  // namespace

command_runner::command_runner(QWidget& window, app::window_model& model, window_controls& controls, message_log& log,
                               data_panel& data, status_bar& status, dialogs& asker, pass_clock& passes)
    : QObject(&window), window_(window), model_(model), log_(log), data_(data), status_(status), dialogs_(asker)
{
    for (const auto& control : main_window_controls()) {
        const auto command = command_of(control.key);
        if (!command)
            continue;
        const auto run = [this, command] { issue(command->code, command->prepare); };
        // A control with a menu entry is connected through its action; any other is taken to be a
        // button.
        if (QAction* action = controls.entry(control.key))
            connect(action, &QAction::triggered, this, run);
        else
            connect(controls.button(control.key), &QAbstractButton::clicked, this, run);
    }
    // Double-clicking the log asks the host for the programmer's information; a refusal is logged
    // like a command's.
    connect(&log, &message_log::double_clicked, this, [this] { after_click(model_.host().show_programmer_info()); });

    display_timer_ = passes.make(this, "timer1", display_period_ms, false, [this] { display_tick(); });
    display_timer_->start();
}

bool command_runner::issue(std::uint32_t code, bool prepare)
{
    const auto refused = model_.host().run({code, prepare});
    after_click(refused);
    status_.follow_closely();
    return !refused;
}

void command_runner::after_click(const std::optional<log_line>& refusal)
{
    if (refusal)
        log_.append_line(*refusal);
    show_busy();
}

void command_runner::post_news()
{
    // Any thread: one queued pass at a time is enough, it takes everything new.
    if (!news_posted_.exchange(true))
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the pass, so news posted while it runs queues another pass
                // instead of being dropped.
                news_posted_ = false;
                news_pass();
            },
            Qt::QueuedConnection);
}

void command_runner::news_pass()
{
    // A question's dialog runs inside the pass; the pass after it shows the rest.
    if (in_news_)
        return;
    // Set only around the host's news call, where a question's dialog may spin the event loop. A
    // tick or posted pass arriving then returns at once, and the next pass collects what it
    // missed.
    in_news_ = true;
    const app::controller_news news = model_.host().news();
    in_news_ = false;
    show_news(news);
    news_passed.notify();
    show_busy();
}

void command_runner::show_news(const app::controller_news& news)
{
    for (const auto& line : news.lines)
        log_.append_line(line);
    if (news.handed_over)
        handed_over.notify(*news.handed_over);
    if (news.buffer_sum_text)
        data_.show_buffer_sum(qs(*news.buffer_sum_text));
    if (!news.finished)
        return;
    finished.notify(*news.finished);
    // A finished pin read can open the pins dialog; when that returns true the read is issued
    // again, and its end arrives in a later pass.
    if (news.finished->code == cmd_read_pins &&
        show_read_pins(dialogs_, model_.host(), news.finished->result, &window_))
        issue(cmd_read_pins);
}

void command_runner::display_tick()
{
    app::engine_host& host = model_.host();
    const bool connected = host.connected();
    model_.connection_seen(connected);
    if (!connected) {
        // Forgetting the identity on disconnect makes the next connection ask again.
        programmer_.reset();
        model_.programmers().disconnected();
    } else if (!programmer_ && !host.command_pending() && !host.busy() && !host.changes().refusal()) {
        host.exchange(app::programmer_identity_query([this](const app::programmer_identity& found) {
                          programmer_ = found;
                          model_.programmers().connected_to(found.id);
                          model_.changed(app::window_change::connection);  // the status bar shows it at once
                      }),
                      false);
    }
    news_pass();
}

void command_runner::show_busy()
{
    // The status query, the job preparation and the other short exchanges
    // run on a helper; meanwhile the window says it is busy.
    if (model_.host().busy())
        window_.setCursor(Qt::BusyCursor);
    else
        window_.unsetCursor();
}

}  // namespace vnt::ui
