// The menu entries that open a dialog, by entry key. Every opener works
// through the window's services; the device selection, the chip detection
// and the UID read also need the engine's clock for their timers.
#include <QAction>
#include <functional>
#include <vector>

#include "ui/chip_dialogs/chip_detection_dialog.h"
#include "ui/chip_dialogs/info_dialog.h"
#include "ui/chip_dialogs/select_device_dialog.h"
#include "ui/common/dialogs.h"
#include "ui/data_dialogs/buffer_editor_dialog.h"
#include "ui/data_dialogs/file_dialogs.h"
#include "ui/feature_dialogs/nand_options_dialog.h"
#include "ui/feature_dialogs/register_editor_dialog.h"
#include "ui/feature_dialogs/serial_number_dialog.h"
#include "ui/feature_dialogs/uid_encryption_dialog.h"
#include "ui/main_window/main_window.h"
#include "ui/option_dialogs/about_window.h"
#include "ui/option_dialogs/offline_download_window.h"
#include "ui/option_dialogs/option_window.h"
#include "ui/option_dialogs/spi_speed_window.h"
#include "ui/update_dialogs/driver_dialog.h"
#include "ui/update_dialogs/update_dialog.h"

namespace vnt::ui {
namespace {

// The offline download window's Config and Serial Num buttons open the
// register editor and the serial numbers over it.
void open_offline_download_with_editors(window_services& services)
{
    open_offline_download(services, {[&services](QWidget* parent, const QString& title) {
                                         window_services over = services;
                                         over.parent = parent;
                                         open_register_editor(over, title.toStdString());
                                     },
                                     [&services](QWidget* parent) {
                                         window_services over = services;
                                         over.parent = parent;
                                         open_serial_number(over);
                                     }});
}

}  // namespace

void main_window::connect_dialogs()
{
    // A device change a dialog made is shown as the selection's own.
    const auto show_change = [this](const std::optional<app::device_view>& view) {
        if (view)
            show_device(*view);
    };
    using opener = std::function<void(window_services&)>;
    using enum main_control;
    const std::vector<std::pair<main_control, opener>> openers{
        {device_select,
         [this, show_change](window_services& services) { show_change(open_select_device(services, clock_)); }},
        {device_detect,
         [this, show_change](window_services& services) { show_change(open_chip_detection(services, clock_)); }},
        {device_info, open_device_info},
        {device_config, [](window_services& services) { open_register_editor(services); }},
        {device_serial_number, open_serial_number},
        {device_offline_download, open_offline_download_with_editors},
        {device_spi_speed, open_spi_speed_setting},
        {device_nand, open_nand_options},
        {device_uid, [](window_services& services) { open_uid_encryption(services); }},
        {file_load, open_load_file},
        {file_save, open_save_file},
        {file_open_project,
         [this](window_services& services) {
             if (const auto project = open_project(services)) {
                 show_device(*project);
                 model_.changed(app::window_change::whole_window);
             }
         }},
        {file_save_project, save_project},
        {edit_buffer, open_buffer_editor},
        {programmer_usb_driver, open_driver_dialog},
        {operate_option, open_options},
        // A package handed to the installer replaces this program: the window closes.
        {help_update, [this](window_services& services) { open_update_dialog(services, [this] { close(); }); }},
        {help_about, open_about},
    };
    // Any window may have changed what the buffer holds.
    for (const auto& [key, open] : openers)
        connect(controls_.entry(key), &QAction::triggered, this, [this, open] {
            open(services_);
            model_.changed(app::window_change::data_file);
        });
}

}  // namespace vnt::ui
