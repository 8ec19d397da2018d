// The menu entries that open a dialog, by entry key. Every opener works
// through the window's services; the device selection, the chip detection
// and the UID read also need the engine's clock for their timers.
#include <QAction>
#include <QLineEdit>
#include <functional>
#include <string_view>
#include <vector>

#include "files/image_rules.h"
#include "ui/chip_dialogs/chip_detection_dialog.h"
#include "ui/chip_dialogs/info_dialog.h"
#include "ui/chip_dialogs/select_device_dialog.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/data_dialogs/buffer_editor_dialog.h"
#include "ui/data_dialogs/file_dialogs.h"
#include "ui/feature_dialogs/nand_options_dialog.h"
#include "ui/feature_dialogs/register_editor_dialog.h"
#include "ui/feature_dialogs/serial_number_dialog.h"
#include "ui/feature_dialogs/uid_encryption_dialog.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/message_log.h"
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
    const std::vector<std::pair<std::string_view, opener>> openers{
        {"device.select",
         [this, show_change](window_services& services) { show_change(open_select_device(services, clock_)); }},
        {"device.detect",
         [this, show_change](window_services& services) { show_change(open_chip_detection(services, clock_)); }},
        {"device.info", open_device_info},
        {"device.config", [](window_services& services) { open_register_editor(services); }},
        {"device.serial_number", open_serial_number},
        {"device.offline.download", open_offline_download_with_editors},
        {"device.spi_speed", open_spi_speed_setting},
        {"device.nand", open_nand_options},
        {"device.uid", [this](window_services& services) { open_uid_encryption(services); }},
        {"file.load", open_load_file},
        {"file.save", open_save_file},
        {"file.open_project",
         [this](window_services& services) {
             if (const auto project = open_project(services)) {
                 show_device(*project);
                 refresh(window_part::whole_window);
             }
         }},
        {"file.save_project", save_project},
        {"edit.buffer", open_buffer_editor},
        {"programmer.usb_driver", open_driver_dialog},
        {"operate.option", open_options},
        // A package handed to the installer replaces this program: the window closes.
        {"help.update", [this](window_services& services) { open_update_dialog(services, [this] { close(); }); }},
        {"help.about", open_about},
    };
    // Any window may have changed what the buffer holds.
    for (const auto& [key, open] : openers)
        connect(entry(key), &QAction::triggered, this, [this, open] {
            open(services_);
            show_data_file();
        });
}

void main_window::refresh(window_part part)
{
    const auto reapply_items = [this](app::item_source source) {
        std::optional<app::operation_availability> availability;
        host_.apply([&](app::job_edit& j) { availability = app::proItemDisp_init(j.job, j.device, source); });
        if (availability)
            apply_availability(*availability);
    };
    switch (part) {
    case window_part::data_fields: show_data_file(); [[fallthrough]];
    case window_part::buffer_sum: buffer_sum_field_->setText(qs(userDataCheckSum())); break;
    case window_part::setting_page: refresh_setting_lists(); break;
    case window_part::availability: reapply_items(app::item_source::device_defaults); break;
    case window_part::job_items: show_job_items(); break;
    case window_part::whole_window:
        reapply_items(app::item_source::loaded_job);
        refresh(window_part::data_fields);
        refresh_setting_lists();
        apply_captions();
        break;
    }
}

}  // namespace vnt::ui
