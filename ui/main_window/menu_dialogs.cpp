// The menu entries that open a dialog, by entry key. Every opener works
// through the window's services; the device selection also needs the
// engine's clock for its search timers.
#include <QAction>
#include <QLineEdit>
#include <functional>
#include <string_view>
#include <vector>

#include "app/models/device_info.h"
#include "app/models/device_selection.h"
#include "core/globals.h"
#include "files/image_rules.h"
#include "ui/common/qt_text.h"
#include "ui/chip_dialogs/info_dialog.h"
#include "ui/chip_dialogs/select_device_dialog.h"
#include "ui/common/dialogs.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/message_log.h"

namespace vnt::ui {
namespace {

void open_device_information(window_services& services)
{
    info_dialog dialog(device_info(manuf, devi, wusb.volt()), wusb.chinese(), services.parent);
    services.asker.run_modal(dialog);
}

}  // namespace

void main_window::connect_dialogs()
{
    using opener = std::function<void(window_services&)>;
    const std::vector<std::pair<std::string_view, opener>> openers{
        {"device.select", [this](window_services&) { select_device(); }},
        {"device.info", open_device_information},
    };
    for (const auto& [key, open] : openers)
        connect(entry(key), &QAction::triggered, this, [this, open] { open(services_); });
}

void main_window::select_device()
{
    // A change refused now would be refused after the dialog as well.
    if (const auto refused = session_.refusal()) {
        log_->append_line(*refused);
        return;
    }
    select_device_dialog dialog(clock_, wusb.chinese(), this);
    dialogs_.run_modal(dialog);
    // Cancel and the close box keep the chip but send the job again and clear the buffer.
    const auto outcome = dialog.result_of_selection() == selection_result::confirmed
                             ? session_.choose_device(app::working_selection())
                             : session_.keep_device();
    if (!outcome.done()) {
        log_->append_line(*outcome.refusal);
        return;
    }
    show_device(outcome.view);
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
