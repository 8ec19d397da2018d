// What a dialog opened from the main window works with: the session for
// every change it makes, the controller for any exchange with the
// programmer, the dialog interface for boxes and file dialogs, the log, and
// a way to have the main window show what the change touched.
#pragma once

#include <functional>

#include "core/log_line.h"

class QWidget;

namespace vnt::app {
class session;
class command_controller;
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
    app::session& session;
    app::command_controller& controller;
    dialogs& asker;
    std::function<void(const log_line&)> log;
    std::function<void(window_part)> refresh;
};

}  // namespace vnt::ui
