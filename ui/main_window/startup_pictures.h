// The start-up animation: three pictures of our own, laid over the message
// log one second apart after the window has loaded, then taken away. The
// second one comes with the "login" sound.
#pragma once

#include <QLabel>

class QTimer;

namespace vnt::ui {

// Picture `step` (1 to 3) at `size`: the programmer's name over a chip whose
// pins light up one group per step.
QPixmap startup_picture(int step, QSize size);

class startup_animation final : public QLabel {
    Q_OBJECT
public:
    // Covers `log_view` (the log's viewport) while it runs.
    explicit startup_animation(QWidget* log_view);

    void start();
    int step() const { return step_; }  // `weoFalg`: 0 before the first tick

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();
    void show_step();

    QTimer* timer_ = nullptr;
    int step_ = 0;
};

}  // namespace vnt::ui
