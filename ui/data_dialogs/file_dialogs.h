// The main window's "Load file", "Save File", "Open Projrct Flie" and "Savs
// Project File": each asks for a file in the folder its kind was last used
// in, runs the command through the session and shows the outcome.
#pragma once

#include <optional>

#include "app/device_change.h"

namespace vnt::ui {

struct window_services;

void open_load_file(window_services& services);
void open_save_file(window_services& services);
// The project's chip, for the window to show as a selection's (its lines
// replace the log); nothing when no project was opened.
std::optional<app::device_view> open_project(window_services& services);
void save_project(window_services& services);

}  // namespace vnt::ui
