// Shows which operations and items the chip offers on the controls of every
// part: the Auto items, the Manual buttons, the Operate entries and the Config
// toolbar button.
#pragma once

namespace vnt::app {
class window_model;
}

namespace vnt::ui {

class window_controls;

void show_availability(app::window_model& model, window_controls& controls);

}  // namespace vnt::ui
