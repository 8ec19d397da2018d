// What a dialog opened from the main window works with: the engine host for
// every change it makes and any exchange or command, the dialog interface
// for boxes and file dialogs, the log, and the window model, which a dialog
// tells what its change touched so that the window's parts show it.
#pragma once

#include <functional>
#include <optional>

#include "core/log_line.h"

class QWidget;

namespace vnt::app {
class engine_host;
struct job_edit;
class window_model;
}  // namespace vnt::app

namespace vnt::ui {

class dialogs;

struct window_services {
    QWidget* parent = nullptr;
    app::engine_host& host;
    dialogs& asker;
    std::function<void(const log_line&)> log;
    app::window_model& model;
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
