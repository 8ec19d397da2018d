/*
 * Builds the chip panel as five value fields in a stretched grid, with a chip picture aligned to
 * the top beside it. The fields are then refilled from the model's device panel each time the
 * model reports a device change.
 */
#include "ui/main_window/chip_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/models/window_model.h"
#include "ui/common/qt_text.h"
#include "ui/main_window/menus.h"
#include "ui/main_window/value_field.h"

namespace vnt::ui {

chip_panel::chip_panel(app::window_model& model, window_controls& controls, QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("groupBox7"));
    auto* row = new QHBoxLayout(this);
    auto* grid = new QGridLayout;
    type_ = add_value_field(grid, 0, main_control::chip_type, this, controls);
    manufacturer_ = add_value_field(grid, 1, main_control::chip_manufacturer, this, controls);
    size_ = add_value_field(grid, 2, main_control::chip_size, this, controls);
    adapter_ = add_value_field(grid, 3, main_control::chip_adapter, this, controls);
    volt_ = add_value_field(grid, 4, main_control::chip_volt, this, controls);
    row->addLayout(grid, 1);
    auto* picture = new QLabel(this);
    picture->setPixmap(themed("media-flash", "media-flash").pixmap(48, 48));
    picture->setAccessibleName(QStringLiteral("chip"));
    row->addWidget(picture, 0, Qt::AlignTop);

    // The model is captured by reference, so it must outlive this panel; any change other than
    // device leaves the fields as they are, so they keep their first text until the first device
    // change.
    model.subscribe([this, &model](app::window_change what) {
        if (what == app::window_change::device)
            show_chip(model);
    });
}

void chip_panel::show_chip(const app::window_model& model)
{
    // The fields are filled in a different order from the grid rows, but each one takes only its
    // own member of the panel, so the order does not matter.
    const auto& panel = model.device().panel;
    manufacturer_->setText(qs(panel.manufacturer));
    type_->setText(qs(panel.type_name));
    adapter_->setText(qs(panel.package));
    size_->setText(qs(panel.size));
    volt_->setText(qs(panel.work_volt));
}

}  // namespace vnt::ui
