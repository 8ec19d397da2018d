/*
 * Builds the device information window from texts prepared elsewhere: five read-only caption and
 * value rows beside the maker badge, a two-line note, then the pin-out drawing, which takes the
 * spare height. open_device_info gets the current job's maker, device and voltage from the host,
 * turns them into those texts and runs the window modally, ignoring its result.
 */
#include "ui/chip_dialogs/info_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/engine_host.h"

#include "ui/chip_dialogs/dialog_text.h"
#include "ui/chip_dialogs/maker_badge.h"
#include "ui/chip_dialogs/pinout_drawing.h"
#include "ui/chip_dialogs/read_only_field.h"
#include "ui/common/dialogs.h"
#include "ui/common/window_services.h"

namespace vnt::ui {
info_dialog::info_dialog(const device_info_texts& texts, bool chinese, QWidget* parent) : QDialog(parent)
{
    const auto caption = [chinese](std::string_view control) {
        return text_of(caption_of(device_info_captions(), control, chinese));
    };
    setWindowTitle(caption("title"));
    setAccessibleName(caption("title"));

    auto* form = new QFormLayout;
    // Pointers into `texts`, which outlives the loop; each key is both the caption looked up and
    // the field's object name.
    const std::pair<std::string_view, const std::string*> fields[] = {
        {"manufacturer", &texts.manufacturer},
        {"type", &texts.type},
        {"packing", &texts.packing},
        {"size", &texts.size},
        {"volt", &texts.voltage},
    };
    for (const auto& [control, text] : fields) {
        QLineEdit* field = read_only_field(caption(control), QString::fromStdString(*text));
        field->setObjectName(text_of(control));
        form->addRow(caption(control), field);
    }

    auto* badge = new maker_badge;
    // The field holds the name after a leading blank.
    badge->set_maker(QString::fromStdString(texts.manufacturer).trimmed());
    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addWidget(badge, 0, Qt::AlignTop);

    auto* note = new QLabel(caption("note1") + QLatin1Char('\n') + caption("note2"));
    note->setAccessibleName(note->text());
    // Kept as a member so picture() can report which package the window shows; a none picture
    // leaves the drawing hidden.
    pinout_ = new pinout_drawing;
    pinout_->set_picture(texts.picture);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(note);
    layout->addWidget(pinout_, 1);
}

pinout_picture info_dialog::picture() const { return pinout_->picture(); }

void open_device_info(window_services& services)
{
    const app::job_view records = services.host.job();
    // The language flag comes from the job record, not from the host or the window.
    info_dialog dialog(device_info(records.maker, records.device, records.job.volt()), records.job.chinese(),
                       services.parent);
    services.asker.run_modal(dialog);
}

}  // namespace vnt::ui
