// The Simulator menu, present only when the bound USB library is the
// programmer simulator: a chip into the socket, the socket emptied, a fault
// injected, so that mass production and every failure path can be tried
// without hardware.
#pragma once

#include <QString>
#include <functional>

#include "app/simulator_control.h"

class QMenuBar;

namespace vnt::app {
class engine_host;
}

namespace vnt::ui {

// `report` tells the operator what the simulator now does; `host` names the selected chip.
void add_simulator_menu(QMenuBar& bar, const app::simulator_control& simulator, const app::engine_host& host,
                        std::function<void(const QString&)> report);

}  // namespace vnt::ui
