// The partition boxes `Nand_Add` and `Nand_Edit`: start, last and used
// blocks typed in decimal or hexadecimal. OK adds or replaces the entry, or
// shows why not, and closes either way.
#pragma once

#include <QDialog>
#include <cstddef>
#include "core/wusb.h"

class QLineEdit;
class QRadioButton;

namespace vnt::ui {

struct window_services;

class partition_entry_dialog final : public QDialog {
    Q_OBJECT

public:
    // `selected`: the grid row plus one of the entry to edit; 0 adds one.
    partition_entry_dialog(window_services& services, std::size_t selected);

private:
    QString caption(std::string_view control) const;
    void ok();

    window_services& services_;
    wusb_def& job_;  // the job block, changed only inside apply_change
    bool chinese_ = false;
    std::size_t selected_ = 0;
    QLineEdit* start_ = nullptr;
    QLineEdit* last_ = nullptr;
    QLineEdit* used_ = nullptr;
    QRadioButton* hex_ = nullptr;
};

}  // namespace vnt::ui
