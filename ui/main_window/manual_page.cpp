/*
 * Builds the Manual page's buttons and registers each with the shared window_controls under its
 * key. Six operation buttons go into a grid group and three read buttons into a row group. The
 * grid is kept in operation_grid_ so that place_program_buttons can move Program and Verify. The
 * model subscription calls it again on every applied device change.
 */
#include "ui/main_window/manual_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/models/window_model.h"
#include "ui/main_window/window_controls.h"

namespace vnt::ui {

manual_page::manual_page(app::window_model& model, window_controls& controls) : controls_(controls)
{
    using enum main_control;
    auto* column = new QVBoxLayout(this);
    auto* operations = new QGroupBox(this);
    operation_grid_ = new QGridLayout(operations);
    for (const main_control key :
         {manual_erase, manual_blank, manual_program, manual_verify, manual_write_config, manual_write_security})
        controls.add(key, new QPushButton(operations));
    // Row 2 never moves; place_program_buttons only touches rows 0 and 1.
    operation_grid_->addWidget(controls.button(manual_write_config), 2, 0);
    operation_grid_->addWidget(controls.button(manual_write_security), 2, 1);
    place_program_buttons(false);

    auto* reads = new QGroupBox(this);
    auto* read_row = new QHBoxLayout(reads);
    for (const main_control key : {manual_read, manual_read_config, manual_read_security}) {
        auto* button = new QPushButton(reads);
        controls.add(key, button);
        read_row->addWidget(button);
    }
    // Their menu entries carry the function.
    controls.button(manual_write_security)->hide();
    controls.button(manual_read_security)->hide();

    column->addWidget(operations);
    column->addWidget(reads);
    column->addStretch();

    // Only a device change that has been applied moves the buttons; other kinds of change leave
    // the grid as it is.
    model.subscribe([this, &model](app::window_change what) {
        if (what == app::window_change::device && model.device().applied)
            place_program_buttons(model.device().i2c_layout);
    });
}

void manual_page::place_program_buttons(bool i2c_layout)
{
    QAbstractButton* program = controls_.button(main_control::manual_program);
    QAbstractButton* verify = controls_.button(main_control::manual_verify);
    operation_grid_->removeWidget(program);
    operation_grid_->removeWidget(verify);
    operation_grid_->addWidget(controls_.button(main_control::manual_erase), 0, 0);
    operation_grid_->addWidget(controls_.button(main_control::manual_blank), 0, 1);
    // With i2c_layout false, Program and Verify sit on row 1 under Erase and Blank. With true,
    // they take row 0, the same cells Erase and Blank were just placed in.
    const int row = i2c_layout ? 0 : 1;
    operation_grid_->addWidget(program, row, 0);
    operation_grid_->addWidget(verify, row, 1);
}

}  // namespace vnt::ui
