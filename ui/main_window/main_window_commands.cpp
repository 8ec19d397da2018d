// The window's side of the commands: issuing the code of a menu entry or
// button, the news the engine reports (messages, questions, end-of-command
// actions), the display and progress timers and the connection labels.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>
#include <array>

#include "app/programmer_queries.h"
#include "ui/chip_dialogs/pins_dialog.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/message_log.h"

namespace vnt::ui {
namespace {

// Every control of the menu bar and the pages that hands a code to the worker.
struct command_control {
    std::string_view key;
    std::uint32_t code;
    bool prepare = true;  // the job preparation runs first
};
constexpr std::array<command_control, 22> command_controls{{
    {"operate.auto", cmd_auto},
    {"operate.erase", cmd_erase},
    {"operate.blank", cmd_blank},
    {"operate.program", cmd_program},
    {"operate.verify", cmd_verify},
    {"operate.write_config", cmd_write_config},
    {"operate.write_security", cmd_write_secreg},
    {"operate.read", cmd_read},
    {"operate.read_config", cmd_read_config},
    {"operate.read_security", cmd_read_secreg},
    {"operate.read_id", cmd_read_id},
    {"operate.read_pins", cmd_read_pins},
    {"device.offline.view", cmd_offline_check, false},
    {"manual.erase", cmd_erase},
    {"manual.blank", cmd_blank},
    {"manual.program", cmd_program},
    {"manual.verify", cmd_verify},
    {"manual.write_config", cmd_write_config},
    {"manual.read", cmd_read},
    {"manual.read_config", cmd_read_config},
    {"manual.write_security", cmd_write_secreg},
    {"manual.read_security", cmd_read_secreg},
}};

constexpr int display_period_ms = 500;
constexpr int progress_period_ms = 10;
// Between commands nothing moves on the bar; the timer then wakes the
// window less often and the counter follows the clock all the same.
constexpr int resting_period_ms = 100;

}  // namespace

void main_window::connect_commands()
{
    for (const auto& control : command_controls) {
        const auto run = [this, control] { issue(control.code, control.prepare); };
        if (QAction* action = entry(control.key))
            connect(action, &QAction::triggered, this, run);
        else
            connect(button(control.key), &QAbstractButton::clicked, this, run);
    }
    connect(button("auto.start"), &QAbstractButton::clicked, this, [this] { issue(cmd_auto); });
    connect(entry("operate.mass"), &QAction::triggered, this, &main_window::toggle_mass_production);
    connect(button("auto.mass"), &QAbstractButton::clicked, this, &main_window::toggle_mass_production);
    connect(log_, &message_log::double_clicked, this, [this] { after_click(host_.show_programmer_info()); });
}

void main_window::start_timers()
{
    auto* display = new QTimer(this);
    display->setObjectName(QStringLiteral("timer1"));
    connect(display, &QTimer::timeout, this, &main_window::display_tick);
    display->start(display_period_ms);

    progress_timer_ = new QTimer(this);
    progress_timer_->setObjectName(QStringLiteral("timer10Ms"));
    progress_timer_->setTimerType(Qt::PreciseTimer);
    connect(progress_timer_, &QTimer::timeout, this, &main_window::progress_tick);
    progress_timer_->start(progress_period_ms);

    mass_timer_ = new QTimer(this);
    mass_timer_->setObjectName(QStringLiteral("timerMass_Auto_Program"));
    mass_timer_->setInterval(static_cast<int>(mass_tick_ms));
    connect(mass_timer_, &QTimer::timeout, this, &main_window::mass_tick);
}

bool main_window::issue(std::uint32_t code, bool prepare)
{
    const auto refused = host_.run({code, prepare});
    after_click(refused);
    progress_timer_->setInterval(progress_period_ms);
    return !refused;
}

void main_window::after_click(const std::optional<log_line>& refusal)
{
    if (refusal)
        log_->append_line(*refusal);
    show_busy();
}

void main_window::post_news()
{
    // Any thread: one queued pass at a time is enough, it takes everything new.
    if (!news_posted_.exchange(true))
        QMetaObject::invokeMethod(
            this,
            [this] {
                news_posted_ = false;
                news_pass();
            },
            Qt::QueuedConnection);
}

void main_window::news_pass()
{
    // A question's dialog runs inside the pass; the pass after it shows the rest.
    if (in_news_)
        return;
    in_news_ = true;
    const app::controller_news news = host_.news();
    in_news_ = false;
    show_news(news);
    if (mass_answer_)
        apply_mass(mass_.after_query(*std::exchange(mass_answer_, std::nullopt), mass_state()));
    show_busy();
}

void main_window::show_news(const app::controller_news& news)
{
    for (const auto& line : news.lines)
        log_->append_line(line);
    if (news.buffer_sum_text) {
        buffer_sum_field_->setText(qs(*news.buffer_sum_text));
        show_data_file();
    }
    if (news.finished)
        end_of_command(*news.finished);
}

void main_window::end_of_command(const finished_command& done)
{
    if (done.code == cmd_auto && mass_.count_single_run(done.result)) {
        show_counters();
        log_production_run(done.result);
    }
    if (done.code == cmd_read_pins && show_read_pins(dialogs_, host_, done.result, this))
        issue(cmd_read_pins);
}

void main_window::display_tick()
{
    const bool connected = host_.connected();
    show_connection(connected);
    if (!connected)
        programmer_.reset();
    else if (!programmer_ && !host_.command_pending() && !host_.busy() && !host_.changes().refusal())
        host_.exchange(
            app::programmer_identity_query([this](const app::programmer_identity& found) { programmer_ = found; }),
            false);
    news_pass();
}

void main_window::progress_tick()
{
    const auto value = static_cast<int>(host_.progress_tick());
    if (progress_->value() != value)
        progress_->setValue(value);
    const bool moving = value != 0 || host_.command_pending() || host_.busy();
    const int period = moving ? progress_period_ms : resting_period_ms;
    if (progress_timer_->interval() != period)
        progress_timer_->setInterval(period);
}

void main_window::show_busy()
{
    // The status query, the job preparation and the other short exchanges
    // run on a helper; meanwhile the window says it is busy.
    if (host_.busy())
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

}  // namespace vnt::ui
