// The register editor `config2`: up to three collapsible register grids, a
// 0/1 picker over the value cell of the row clicked, "Default Velue", and OK
// and Cancel that only close (every pick is in the job block at once).
#pragma once

#include <QDialog>
#include <array>
#include <string_view>

#include "core/wusb.h"
#include "features/config_editor.h"

class QComboBox;
class QLineEdit;
class QTableView;
class QToolButton;

namespace vnt::ui {

struct window_services;
class register_grid_model;

class register_editor_dialog final : public QDialog {
    Q_OBJECT

public:
    // `title` replaces the usual title when not empty.
    register_editor_dialog(window_services& services, std::string_view title);

    QTableView* grid_view(std::size_t grid) const { return panels_[grid].view; }
    // The picker shown over a row's value cell, or none.
    QComboBox* picker() const { return picker_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct panel {
        QToolButton* toggle = nullptr;
        QTableView* view = nullptr;
        register_grid_model* model = nullptr;
        bool expanded = true;
    };

    QString caption(std::string_view control) const;
    QWidget* build_panel(std::size_t grid);
    void show_picker(std::size_t grid, int row);
    void hide_picker();
    void pick(std::size_t grid, int row, bool one);
    void default_values();
    void toggle(std::size_t grid);
    void refresh_grids();
    // What the values protect, in words; hidden for a chip without protect bits.
    void show_protection();

    window_services& services_;
    wusb_def& job_;  // the job block, changed only inside apply_change
    bool chinese_ = false;
    config_descriptions names_;
    std::array<panel, config_grids> panels_{};
    QComboBox* picker_ = nullptr;
    QLineEdit* protection_ = nullptr;
};

void open_register_editor(window_services& services, std::string_view title = {});

}  // namespace vnt::ui
