#pragma once

#include <QDialog>
#include <array>
#include <optional>

#include "app/device_change.h"
#include "app/models/device_selection.h"

class QButtonGroup;
class QLineEdit;
class QListView;
class QStringListModel;
class QTimer;

namespace vnt::ui {

class maker_badge;
struct window_services;

// The device selection window over the selection model: search box, the six
// interface filters, the manufacturer and device lists, the badge, facts and
// counters. It only shows the model and hands the operator's actions to it;
// after it closes, open_select_device makes the change.
class select_device_dialog final : public QDialog {
    Q_OBJECT

public:
    select_device_dialog(engine_clock& clock, bool chinese, QWidget* parent = nullptr);

    selection_result result_of_selection() const { return model_.result(); }

public slots:
    void accept() override;
    void reject() override;

private:
    void build(bool chinese);
    QWidget* build_facts(bool chinese);
    void edit_search(const QString& text);
    void click_manufacturer(const QModelIndex& index);
    void click_device(const QModelIndex& index);
    void cancel();
    void double_click_device(const QModelIndex& index);
    void poll_model();
    void show_model();
    void schedule_poll();

    device_selection model_;
    engine_clock& clock_;
    QLineEdit* search_ = nullptr;
    QButtonGroup* filters_ = nullptr;
    QStringListModel* makers_ = nullptr;
    QListView* maker_list_ = nullptr;
    QStringListModel* devices_ = nullptr;
    QListView* device_list_ = nullptr;
    maker_badge* badge_ = nullptr;
    std::array<QLineEdit*, 3> facts_{};     // pins mode, voltage, device ID
    std::array<QLineEdit*, 4> counters_{};  // totals and current indexes
    QTimer* poll_timer_ = nullptr;
};

// The Device menu's entry: the window, modal, then the device change through
// the session (the chosen chip, or the current one kept). Returns the
// change for the main window to show; nothing when the session refused it
// (its line goes to the log).
std::optional<app::device_view> open_select_device(window_services& services, engine_clock& clock);

}  // namespace vnt::ui
