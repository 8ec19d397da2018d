/*
 * Builds the data panel's three fields and keeps them in step with the model. The buffer checksum
 * comes from the device, from userDataCheckSum or from a finished command. The data file name and
 * file checksum are recomputed from the buffer's origin each time.
 */
#include "ui/main_window/data_panel.h"

#include <QGridLayout>
#include <QLineEdit>

#include "app/data_file_fields.h"
#include "app/image_origin.h"
#include "app/models/window_model.h"
#include "files/image_rules.h"
#include "ui/common/qt_text.h"
#include "ui/main_window/value_field.h"

namespace vnt::ui {

data_panel::data_panel(app::window_model& model, window_controls& controls, QWidget* parent)
    : QGroupBox(parent), model_(model)
{
    setObjectName(QStringLiteral("groupBox8"));
    auto* grid = new QGridLayout(this);
    data_file_ = add_value_field(grid, 0, main_control::data_file, this, controls);
    file_sum_ = add_value_field(grid, 1, main_control::data_file_sum, this, controls);
    buffer_sum_ = add_value_field(grid, 2, main_control::data_buffer_sum, this, controls, QColor(0, 0, 192));

    model.subscribe([this](app::window_change what) {
        using enum app::window_change;
        // A device change writes the device's checksum text only once the device is applied. For
        // example, a data_fields change both rewrites the checksum from userDataCheckSum and
        // refreshes the file fields.
        if (what == device && model_.device().applied)
            buffer_sum_->setText(qs(model_.device().buffer_sum_text));
        if (what == buffer_sum || what == data_fields || what == whole_window)
            buffer_sum_->setText(qs(userDataCheckSum()));
        if (what == device || what == data_file || what == data_fields || what == whole_window)
            show_data_file();
    });
}

void data_panel::show_buffer_sum(const QString& text)
{
    // The file fields are refreshed too, since the command that changed the buffer may also have
    // changed its origin.
    buffer_sum_->setText(text);
    show_data_file();
}

void data_panel::show_data_file()
{
    const app::data_file_fields shown = app::data_file_shown(app::buffer_origin(), model_.chinese_captions());
    data_file_->setText(qs(shown.data_file));
    file_sum_->setText(qs(shown.file_sum_text));
}

}  // namespace vnt::ui
