// The message log in its box, with the start-up pictures laid over it. A chip
// made current replaces the log with its lines.
#pragma once

#include <QGroupBox>

namespace vnt::app {
class window_model;
}

namespace vnt::ui {

class message_log;
class startup_animation;

class log_panel final : public QGroupBox {
    Q_OBJECT
public:
    log_panel(app::window_model& model, QWidget* parent);

    message_log& log() const { return *log_; }
    startup_animation& pictures() const { return *pictures_; }

private:
    message_log* log_ = nullptr;
    startup_animation* pictures_ = nullptr;
};

}  // namespace vnt::ui
