#include "ui/main_window/mass_run.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QLineEdit>

#include "app/engine_host.h"
#include "app/image_origin.h"
#include "app/models/window_model.h"
#include "app/production_run.h"
#include "app/programmer_queries.h"
#include "ui/common/qt_text.h"
#include "ui/main_window/command_runner.h"
#include "ui/main_window/message_log.h"
#include "ui/main_window/window_controls.h"

namespace vnt::ui {

mass_run::mass_run(app::window_model& model, window_controls& controls, command_runner& commands, message_log& log,
                   QLineEdit& success_counter, QLineEdit& fail_counter, pass_clock& passes)
    : QObject(&commands),
      model_(model),
      commands_(commands),
      log_(log),
      success_counter_(success_counter),
      fail_counter_(fail_counter)
{
    timer_ = passes.make(this, "timerMass_Auto_Program", static_cast<int>(mass_tick_ms), false, [this] { tick(); });
    connect(controls.entry(main_control::operate_mass), &QAction::triggered, this, &mass_run::toggle);
    connect(controls.button(main_control::auto_mass), &QAbstractButton::clicked, this, &mass_run::toggle);
    success_counter.installEventFilter(this);
    fail_counter.installEventFilter(this);

    commands.finished.subscribe([this](const finished_command& done) {
        if (done.code == cmd_auto && mass_.count_single_run(done.result)) {
            show_counters();
            log_production_run(done.result);
        }
    });
    commands.news_passed.subscribe([this] {
        if (answer_)
            apply(mass_.after_query(*std::exchange(answer_, std::nullopt), model_.host().mass_state()));
    });
}

void mass_run::stop() const { timer_->stop(); }

void mass_run::toggle()
{
    // Nothing starts on an empty buffer when the runs would program or verify it.
    if (!mass_.on()) {
        if (const auto refused = app::empty_buffer_refusal(cmd_auto)) {
            log_.append_line(*refused);
            return;
        }
    }
    apply(mass_.toggle(model_.host().job().job.chinese()));
    if (mass_.on())
        timer_->start();
    else
        timer_->stop();
}

void mass_run::tick()
{
    app::engine_host& host = model_.host();
    // Another exchange still runs: the next tick looks again.
    if (!mass_.wants_query(host.mass_state()) || host.busy())
        return;
    host.exchange(app::mass_pin_query(host.job().job.chip_type(), [this](const mass_query& query) { answer_ = query; }),
                  false);
    commands_.show_busy();
}

void mass_run::apply(const mass_actions& actions)
{
    if (actions.clear_log)
        log_.clear();
    for (const auto& line : actions.lines)
        log_.append_line(line);
    if (actions.show_run_messages_again)
        model_.host().show_run_messages_again();
    if (actions.counters_changed) {
        show_counters();
        log_production_run(model_.host().last_result());
    }
    // A run that cannot start would be counted with the last run's result.
    if (actions.start_run && !commands_.issue(cmd_auto, false))
        toggle();
}

bool mass_run::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == &success_counter_ || watched == &fail_counter_)) {
        if (watched == &success_counter_)
            mass_.reset_ok();
        else
            mass_.reset_fail();
        show_counters();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void mass_run::log_production_run(std::uint32_t result)
{
    const auto failed =
        app::log_automatic_run(model_.host(), result, commands_.programmer().value_or(app::programmer_identity{}));
    if (!failed)
        return;
    // No chip may go unlogged: mass production stops.
    if (mass_.on())
        toggle();
    log_.append_line(*failed);
}

void mass_run::show_counters()
{
    success_counter_.setText(qs(counter_text(mass_.ok_number())));
    fail_counter_.setText(qs(counter_text(mass_.fail_number())));
}

}  // namespace vnt::ui
