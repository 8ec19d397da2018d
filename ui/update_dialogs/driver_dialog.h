// The USB access window (`usbInstall`). On this system the programmer needs
// no driver, but the operator needs access to its device node: the first
// button installs our udev rule with one authorised call of the installer we
// ship, the second tells whether this user can open the connected programmer
// and what to do when not, and the guide steps through pictures of both.
#pragma once

#include <QDialog>
#include <filesystem>

#include "app/models/driver_install.h"
#include "ui/update_dialogs/privileged_process.h"

class QLabel;

namespace vnt::ui {

class line_list;
struct window_services;

struct driver_setup {
    std::filesystem::path installer;
    std::filesystem::path sysfs_devices = "/sys/bus/usb/devices";
    std::filesystem::path dev_usb = "/dev/bus/usb";
    bool chinese = false;
};

class driver_dialog final : public QDialog {
    Q_OBJECT

public:
    explicit driver_dialog(driver_setup setup, QWidget* parent = nullptr);

    const line_list& lines() const { return *lines_; }
    int picture() const { return guide_.picture(); }
    bool installing() const { return installer_.running(); }

    // Closing is refused while the installer runs: it must not stop halfway.
    void reject() override;

private:
    void install_rule();
    void check_access();
    void next_picture();
    void show_picture();

    driver_setup setup_;
    driver_guide guide_;
    privileged_process installer_;
    line_list* lines_;
    QLabel* picture_;
};

void open_driver_dialog(window_services& services);

}  // namespace vnt::ui
