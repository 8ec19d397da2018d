/*
 * Drives mass production from the Auto page. A timer made through the pass clock calls tick, which
 * either applies the mass_production state's answer at once or sends a pin query to the engine
 * host. The query's callback only stores answer_, and that answer is applied when command_runner
 * reports a news pass. apply turns each mass_actions into log lines, counter updates,
 * production-log entries and new automatic runs, and stops the timer once the state is off. Each
 * finished automatic run goes to count_single_run, and a counted run redraws the counters and
 * writes a production-log line.
 */
#include "ui/main_window/mass_run.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QSpinBox>

#include "app/engine_host.h"
#include "app/image_origin.h"
#include "app/models/window_model.h"
#include "app/production_run.h"
#include "app/programmer_queries.h"
#include "app/stop_after_option.h"
#include "ui/common/qt_text.h"
#include "ui/main_window/auto_page.h"
#include "ui/main_window/command_runner.h"
#include "ui/main_window/message_log.h"
#include "ui/main_window/result_display.h"
#include "ui/main_window/window_controls.h"

namespace vnt::ui {

mass_run::mass_run(app::window_model& model, window_controls& controls, command_runner& commands, message_log& log,
                   auto_page& page, pass_clock& passes)
    : QObject(&commands),
      model_(model),
      commands_(commands),
      log_(log),
      success_counter_(*page.success_counter()),
      fail_counter_(*page.fail_counter()),
      result_(*page.result())
{
    timer_ = passes.make(this, "timerMass_Auto_Program", static_cast<int>(mass_tick_ms), false, [this] { tick(); });
    connect(controls.entry(main_control::operate_mass), &QAction::triggered, this, &mass_run::toggle);
    connect(controls.button(main_control::auto_mass), &QAbstractButton::clicked, this, &mass_run::toggle);
    // This filter is what lets a double click on either counter reset it.
    success_counter_.installEventFilter(this);
    fail_counter_.installEventFilter(this);

    QSpinBox& stop_after = *page.stop_after();
    // The stored value seeds the spin box, and mass_ gets the spin box's value after any clamping
    // to its range. Connecting valueChanged only afterwards keeps this setValue from calling
    // keep_stop_after and storing the value again.
    stop_after.setValue(static_cast<int>(app::stored_stop_after()));
    mass_.set_stop_after(static_cast<std::uint32_t>(stop_after.value()));
    connect(&stop_after, &QSpinBox::valueChanged, this, &mass_run::keep_stop_after);

    commands.handed_over.subscribe([this](std::uint32_t code) {
        if (code == cmd_auto) {
            panel_.run_started();
            show_result();
        }
    });
    commands.finished.subscribe([this](const finished_command& done) {
        if (done.code != cmd_auto)
            return;
        panel_.run_ended(done.result, model_.host().failure_reasons());
        show_result();
        // Only a result that count_single_run accepts redraws the counters and writes a
        // production-log line.
        if (mass_.count_single_run(done.result)) {
            show_counters();
            log_production_run(done.result);
        }
    });
    commands.news_passed.subscribe([this] {
        // std::exchange empties answer_ before apply runs, so a stored answer is applied once even
        // if apply starts another exchange.
        if (answer_)
            apply(mass_.after_query(*std::exchange(answer_, std::nullopt), model_.host().mass_state()));
    });
    model.subscribe([this](app::window_change what) {
        if (what == app::window_change::language || what == app::window_change::whole_window)
            show_result();
    });
    show_counters();
}

void mass_run::stop() const { timer_->stop(); }

void mass_run::toggle()
{
    // Nothing starts on an empty buffer when the runs would program or verify it.
    if (!mass_.on()) {
        // Only switching on can be refused; switching off always goes through.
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
    if (host.busy())
        return;
    const mass_inputs in = host.mass_state();
    // When no query is needed, the state's answer for the current inputs is applied at once.
    // Otherwise the pin query carries the chip type and pin count, and its answer waits in answer_
    // for the next news pass.
    if (!mass_.wants_query(in)) {
        apply(mass_.without_query(in));
        return;
    }
    const app::job_view records = host.job();
    host.exchange(app::mass_pin_query(records.job.chip_type(), records.device.pin_count(),
                                      [this](const mass_query& query) { answer_ = query; }),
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
    // "Stop after" switched it off.
    if (!mass_.on())
        timer_->stop();
}

bool mass_run::eventFilter(QObject* watched, QEvent* event)
{
    // A double click resets only the counter it hit and consumes the event; every other event goes
    // to QObject's filter.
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
    // A screen reader says the count itself, without the leading zeros.
    const auto show = [](QLineEdit& counter, std::uint32_t value) {
        counter.setText(qs(counter_text(value)));
        counter.setAccessibleDescription(QString::number(value));
    };
    show(success_counter_, mass_.ok_number());
    show(fail_counter_, mass_.fail_number());
}

void mass_run::show_result() { result_.show_result(panel_.view(model_.host().job().job.chinese())); }

void mass_run::keep_stop_after(int good_chips)
{
    mass_.set_stop_after(static_cast<std::uint32_t>(good_chips));
    // mass_ takes the new value before it is stored. A non-empty text from keep_stop_after is
    // logged in the ng colour, and the value in mass_ stays set.
    if (const auto why = app::keep_stop_after(static_cast<std::uint32_t>(good_chips)); !why.empty())
        log_.append_line({log_colour::ng, why});
}

}  // namespace vnt::ui
