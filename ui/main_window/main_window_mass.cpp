// The Auto page's mass production: the 800 ms tick asks the application
// layer what to do, runs its queries off the window thread and shows the
// prompts, the run's messages and the counters it reports.
#include <QEvent>
#include <algorithm>
#include <ctime>
#include <QLineEdit>
#include <QTimer>

#include "app/image_origin.h"
#include "app/programmer_queries.h"
#include "app/production_log.h"
#include "app/settings_file.h"
#include "core/app_dir.h"
#include "core/byte_text.h"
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

mass_inputs main_window::mass_state() const
{
    return host_.mass_state();
}

void main_window::mass_tick()
{
    // Another exchange still runs: the next tick looks again.
    if (!mass_.wants_query(mass_state()) || host_.busy())
        return;
    host_.exchange(app::mass_pin_query(host_.job().job.chip_type(), [this](const mass_query& query) { mass_answer_ = query; }),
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
    std::string error;
    const auto settings = load_settings(app_dir() / settings_file_relative, error);
    const std::time_t now = std::time(nullptr);
    app::production_record record;
    localtime_r(&now, &record.local_time);
    record.device = field_text(host_.job().device.name());
    record.result = result;
    record.image = host_.last_auto_image();
    record.serial_enabled = host_.job().job.sn_enable() == 1;
    record.serial_start = app::serial_start_text(host_.job().job.sn_data().first(std::min<std::size_t>(host_.job().job.sn_size(), 16)));
    record.serial_step = host_.job().job.sn_step();
    record.firmware_version = firmware_version_.value_or(std::string());
    if (settings) {
        const app::production_log production(settings->folder(setting::production_log_folder, app_dir()));
        if (const auto why = production.append(record))
            error = *why;
    }
    if (error.empty())
        return;
    // No chip may go unlogged: mass production stops.
    if (mass_.on())
        toggle_mass_production();
    log_->append_line({log_colour::ng, (host_.job().job.chinese() ? "生产记录写入失败: " : "Production log not written: ") + error});
}

void main_window::show_counters()
{
    success_counter_->setText(qs(counter_text(mass_.ok_number())));
    fail_counter_->setText(qs(counter_text(mass_.fail_number())));
}

}  // namespace vnt::ui
