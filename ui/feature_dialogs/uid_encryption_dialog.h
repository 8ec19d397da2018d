// The UID encryption window `UIDencryption` and the main window's entry to
// it: algorithm, key, storage address, LOCK, the chip's UID read through the
// controller's helper, Help, and OK writing the value into the image. The
// key is shown masked and never reaches the log.
#pragma once

#include <QDialog>
#include <functional>

#include "core/wusb.h"
#include "features/uid_encryption.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vnt::app {
struct uid_read_outcome;
}

namespace vnt::ui {

struct window_services;

class uid_encryption_dialog final : public QDialog {
    Q_OBJECT

public:
    explicit uid_encryption_dialog(window_services& services);

private:
    QString caption(std::string_view control) const;
    QWidget* build_mode();
    QWidget* build_options();
    QWidget* build_results();
    QPushButton* add_button(std::string_view control, const std::function<void()>& action);
    // Runs `edit` through the session and shows the state; false when refused.
    bool change(const std::function<void()>& edit);
    void show_state();
    void edit_key(const QString& typed);
    void edit_address();
    void read_uid();
    void uid_arrived(const app::uid_read_outcome& outcome);
    void help();
    void ok();
    void cancel();

    window_services& services_;
    wusb_def& job_;  // the job block, changed only inside apply_change
    bool chinese_ = false;
    vnt::uid_encryption_dialog model_;
    QRadioButton* disable_ = nullptr;
    QRadioButton* enable_ = nullptr;
    QComboBox* algorithm_ = nullptr;
    QComboBox* uid_count_ = nullptr;
    QLineEdit* length_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* key_ = nullptr;
    QLineEdit* key_count_ = nullptr;
    QCheckBox* lock_ = nullptr;
    QLabel* flash_range_ = nullptr;
    QLabel* security_range_ = nullptr;
    QLineEdit* uid_ = nullptr;
    QPlainTextEdit* output_ = nullptr;
    QPushButton* read_button_ = nullptr;
};

// The main-window entry: a locked setting asks first (OK clears them all),
// then the window, then the report in the log when the feature is on.
void open_uid_encryption(window_services& services);

}  // namespace vnt::ui
