// What a dialog opened from the main window works with: the engine host for
// every change it makes and any exchange or command, the dialog interface
// for boxes and file dialogs, the log, and a way to have the main window
// show what the change touched.
#pragma once

#include <functional>
#include <optional>

#include "core/log_line.h"

class QWidget;

namespace vnt::app {
class engine_host;
struct job_edit;
}  // namespace vnt::app

namespace vnt::ui {

class dialogs;

// The parts of the main window a dialog's change can make out of date.
enum class window_part {
    data_fields,   // data-file name and file checksum
    buffer_sum,    // the buffer checksum
    setting_page,  // the five boxes of the Setting page
    availability,  // which operations and items are offered
    job_items,     // the Auto items and areas as the job block holds them
    whole_window,  // everything (a project was opened)
};

struct window_services {
    QWidget* parent = nullptr;
    app::engine_host& host;
    dialogs& asker;
    std::function<void(const log_line&)> log;
    std::function<void(window_part)> refresh;
};

// Runs `change` through the host; false, with the refusal logged, when a
// command holds the job block.
bool apply_change(window_services& services, const std::function<void(app::job_edit&)>& change);

// The same for a change by hand to the image buffer; `edit` says whether it
// changed the buffer.
bool apply_image_edit(window_services& services, const std::function<bool(app::job_edit&)>& edit);

// Logs a refusal the session gave; true when there was none.
bool done_or_logged(window_services& services, const std::optional<log_line>& refusal);

}  // namespace vnt::ui
