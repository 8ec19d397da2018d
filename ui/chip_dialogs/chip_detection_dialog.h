#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "app/device_change.h"
#include "app/models/detection_dialog.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace vnt {
class engine_clock;
}

namespace vnt::ui {

struct window_services;

// The chip detection window over its model. Its exchanges with the
// programmer run on the controller's helper and their outcome comes with the
// controller's news pass; meanwhile the window shows it is busy. A double
// click on a listed name makes that record the current chip through the
// session, and the window closes.
class chip_detection_dialog final : public QDialog {
    Q_OBJECT

public:
    chip_detection_dialog(window_services& services, engine_clock& clock, QWidget* parent = nullptr);

    const detection_dialog& state() const { return state_; }
    // The device change a double click made.
    const std::optional<app::device_view>& chosen() const { return chosen_; }

private:
    void detect();
    void choose(int row);
    // Hands `job` to the controller; its outcome, if the window is still
    // open, goes to the model through `take`.
    template <typename Outcome, typename Job>
    void run(Job job, void (detection_dialog::*take)(const Outcome&));
    void show_state();

    window_services& services_;
    engine_clock& clock_;
    detection_dialog state_;
    std::optional<app::device_view> chosen_;
    QLineEdit* status_ = nullptr;
    QLineEdit* id_ = nullptr;
    QListWidget* names_ = nullptr;
    QPushButton* detect_ = nullptr;
    // Outcomes that arrive after the window closed find it gone.
    std::shared_ptr<chip_detection_dialog*> alive_ = std::make_shared<chip_detection_dialog*>(this);
};

// The Device menu's entry: the detection window, modal; returns the device
// change a double click made, for the main window to show. `clock` (the
// window's) paces a detection, which may outlast the detection window.
std::optional<app::device_view> open_chip_detection(window_services& services, engine_clock& clock);

}  // namespace vnt::ui
