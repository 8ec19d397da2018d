// The Auto page's mass production: the 800 ms tick asks the application
// layer what to do, runs its queries off the window thread and shows the
// prompts, the run's messages and the counters it reports.
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

#include "app/image_origin.h"
#include "app/production_run.h"
#include "app/programmer_queries.h"
#include "ui/common/qt_text.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/message_log.h"

namespace vnt::ui {

void main_window::toggle_mass_production()
{
    // Nothing starts on an empty buffer when the runs would program or verify it.
    if (!mass_.on()) {
        if (const auto refused = app::empty_buffer_refusal(cmd_auto)) {
            log_->append_line(*refused);
            return;
        }
    }
    apply_mass(mass_.toggle(host_.job().job.chinese()));
    if (mass_.on())
        mass_timer_->start();
    else
        mass_timer_->stop();
}

mass_inputs main_window::mass_state() const { return host_.mass_state(); }

void main_window::mass_tick()
{
    // Another exchange still runs: the next tick looks again.
    if (!mass_.wants_query(mass_state()) || host_.busy())
        return;
    host_.exchange(
        app::mass_pin_query(host_.job().job.chip_type(), [this](const mass_query& query) { mass_answer_ = query; }),
        false);
    show_busy();
}

void main_window::apply_mass(const mass_actions& actions)
{
    if (actions.clear_log)
        log_->clear();
    for (const auto& line : actions.lines)
        log_->append_line(line);
    if (actions.show_run_messages_again)
        host_.show_run_messages_again();
    if (actions.counters_changed) {
        show_counters();
        log_production_run(host_.last_result());
    }
    // A run that cannot start would be counted with the last run's result.
    if (actions.start_run && !issue(cmd_auto, false))
        toggle_mass_production();
}

bool main_window::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == success_counter_ || watched == fail_counter_)) {
        if (watched == success_counter_)
            mass_.reset_ok();
        else
            mass_.reset_fail();
        show_counters();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void main_window::log_production_run(std::uint32_t result)
{
    const auto failed = app::log_automatic_run(host_, result, programmer_.value_or(app::programmer_identity{}));
    if (!failed)
        return;
    // No chip may go unlogged: mass production stops.
    if (mass_.on())
        toggle_mass_production();
    log_->append_line(*failed);
}

void main_window::show_counters()
{
    success_counter_->setText(qs(counter_text(mass_.ok_number())));
    fail_counter_->setText(qs(counter_text(mass_.fail_number())));
}

}  // namespace vnt::ui
