// The offline download window (`download`): the stand-alone steps, erase
// and control-mode choices, ID check and buzzer, what is about to be stored,
// and Down Load, whose checks run on the controller's helper while this
// window follows the download with its 20 ms status pass.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/models/offline_download_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vnt::ui {

struct window_services;

// The windows the Config and Serial Num buttons open, over `parent`.
struct offline_download_actions {
    std::function<void(QWidget* parent, const QString& title)> register_editor;
    std::function<void(QWidget* parent)> serial_numbers;
};

class offline_download_window final : public QDialog {
    Q_OBJECT
public:
    // `model` has been opened: its choices are in the job block.
    offline_download_window(window_services& services, offline_download_actions actions, offline_download_dialog& model,
                            bool chinese);

    // Closing: the control bytes back to 0, the choices into the header.
    void store_on_close();

private:
    void show_view();
    void change(const std::function<void()>& set);
    void download();
    void config();
    void serial_numbers();
    void status_pass();
    void show_status(const QString& text);

    window_services& services_;
    offline_download_actions actions_;
    offline_download_dialog& model_;
    QListWidget* steps_ = nullptr;
    QComboBox* erase_ = nullptr;
    QComboBox* control_ = nullptr;
    QCheckBox* check_id_ = nullptr;
    QCheckBox* buzzer_ = nullptr;
    QLabel* manufacturer_ = nullptr;
    QLabel* type_ = nullptr;
    QLabel* file_ = nullptr;
    QLabel* checksum_ = nullptr;
    QPushButton* download_ = nullptr;
    QPushButton* config_ = nullptr;
    QPushButton* serial_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QTimer* tick_ = nullptr;
    std::optional<std::uint32_t> result_;  // the worker's, once the download is over
};

// Opens the window unless the job block is held by a command (the log then
// says why).
void open_offline_download(window_services& services, offline_download_actions actions);

}  // namespace vnt::ui
