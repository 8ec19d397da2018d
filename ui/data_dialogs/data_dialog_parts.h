// What the buffer editor's small dialogs share: captions from their table,
// and the OK / Cancel row.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <string_view>

#include "app/models/data_dialog_captions.h"
#include "ui/common/qt_text.h"

namespace vnt::ui {

class dialog_captions {
public:
    dialog_captions(caption_table table, bool chinese) : table_(table), chinese_(chinese) {}
    QString operator()(std::string_view control) const { return qs(caption_of(table_, control, chinese_)); }

private:
    caption_table table_;
    bool chinese_;
};

// OK and Cancel named by the table's "ok" and "cancel"; Cancel rejects the
// dialog, OK is left to the caller.
inline QDialogButtonBox* ok_cancel_row(const dialog_captions& caption, QDialog* dialog)
{
    auto* row = new QDialogButtonBox(dialog);
    for (const auto& [control, role] :
         {std::pair{"ok", QDialogButtonBox::AcceptRole}, std::pair{"cancel", QDialogButtonBox::RejectRole}}) {
        QPushButton* button = row->addButton(caption(control), role);
        button->setObjectName(QString::fromLatin1(control));
        button->setAccessibleName(caption(control));
    }
    QObject::connect(row, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return row;
}

}  // namespace vnt::ui
