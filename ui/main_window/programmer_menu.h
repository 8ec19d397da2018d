// The Use Programmer entries of the Programmer menu: the attached
// programmers' IDs (their USB port paths), looked for each time the menu
// opens, the one the window uses checked; choosing another moves the window
// to it (app/models/programmer_choice.h).
#pragma once

#include <functional>

#include "core/log_line.h"

class QMenu;

namespace vnt::app {
class window_model;
}

namespace vnt::ui {

// `report` shows why a move was refused.
void follow_programmers(QMenu& menu, app::window_model& model, std::function<void(const log_line&)> report);

}  // namespace vnt::ui
