// The main window's "Load file", "Save File", "Open Projrct Flie" and "Savs
// Project File": each asks for a file in the folder its kind was last used
// in, runs the command through the session and shows the outcome.
#pragma once

namespace vnt::ui {

struct window_services;

void open_load_file(window_services& services);
void open_save_file(window_services& services);
void open_project(window_services& services);
void save_project(window_services& services);

}  // namespace vnt::ui
