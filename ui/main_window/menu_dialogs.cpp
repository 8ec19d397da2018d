// The menu entries that open a dialog, by entry key. Every opener works
// through the window's services; the device selection and the chip
// detection also need the engine's clock for their timers.
#include <QAction>
#include <QLineEdit>
#include <functional>
#include <string_view>
#include <vector>

#include "core/globals.h"
#include "files/image_rules.h"
#include "ui/common/qt_text.h"
#include "ui/chip_dialogs/chip_detection_dialog.h"
#include "ui/chip_dialogs/info_dialog.h"
#include "ui/chip_dialogs/select_device_dialog.h"
#include "ui/common/dialogs.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/message_log.h"

namespace vnt::ui {

void main_window::connect_dialogs()
{
    // A device change a dialog made is shown as the selection's own.
    const auto show_change = [this](const std::optional<app::device_view>& view) {
        if (view)
            show_device(*view);
    };
    using opener = std::function<void(window_services&)>;
    const std::vector<std::pair<std::string_view, opener>> openers{
        {"device.select", [this, show_change](window_services& services) {
             show_change(open_select_device(services, clock_));
         }},
        {"device.detect", [this, show_change](window_services& services) {
             show_change(open_chip_detection(services, clock_));
         }},
        {"device.info", open_device_info},
    };
    for (const auto& [key, open] : openers)
        connect(entry(key), &QAction::triggered, this, [this, open] { open(services_); });
}

void main_window::refresh(window_part part)
{
    const auto reapply_items = [this](app::item_source source) {
        std::optional<app::operation_availability> availability;
        session_.apply([&] { availability = app::proItemDisp_init(wusb, devi, source); });
        if (availability)
            apply_availability(*availability);
    };
    switch (part) {
    case window_part::data_fields:
        data_file_field_->setText(QString::fromUtf8(ObjfilePath.data()));
        [[fallthrough]];
    case window_part::buffer_sum:
        buffer_sum_field_->setText(qs(userDataCheckSum()));
        break;
    case window_part::setting_page:
        refresh_setting_lists();
        break;
    case window_part::availability:
        reapply_items(app::item_source::device_defaults);
        break;
    case window_part::whole_window:
        reapply_items(app::item_source::loaded_job);
        refresh(window_part::data_fields);
        apply_captions();
        break;
    }
}

}  // namespace vnt::ui
