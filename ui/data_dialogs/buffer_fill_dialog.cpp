/*
 * Asks for the fill value in a single field preset to "FF", with a note below it. OK accepts the
 * dialog, and value_text returns the raw text for the caller, buffer_editor_dialog::fill, to pass
 * to the editor.
 */
#include "ui/data_dialogs/buffer_fill_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "ui/data_dialogs/data_dialog_parts.h"

namespace vnt::ui {

buffer_fill_dialog::buffer_fill_dialog(bool chinese, QWidget* parent)
    : QDialog(parent), value_(new QLineEdit(QStringLiteral("FF"), this))
{
    const dialog_captions caption(buffer_fill_captions(), chinese);
    setWindowTitle(caption("title"));
    setAccessibleName(caption("title"));
    value_->setObjectName(QStringLiteral("value"));
    value_->setAccessibleName(caption("value"));

    auto* layout = new QFormLayout(this);
    layout->addRow(caption("value"), value_);
    layout->addRow(new QLabel(caption("note"), this));
    QDialogButtonBox* buttons = ok_cancel_row(caption, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addRow(buttons);
}

// Read after the modal run has returned; the text is passed on unchanged, without trimming.
std::string buffer_fill_dialog::value_text() const { return value_->text().toStdString(); }

}  // namespace vnt::ui
