// File > Lock for Production and File > Unlock: the password window through
// the dialog interface, the lock kept by the window model (app/production_lock.h),
// and what follows it: which controls work and the window title.
#pragma once

class QWidget;

namespace vnt::app {
class window_model;
}

namespace vnt::ui {

class dialogs;
class message_log;
class window_controls;

void follow_production_lock(QWidget& window, app::window_model& model, window_controls& controls, dialogs& asker,
                            message_log& log);

}  // namespace vnt::ui
