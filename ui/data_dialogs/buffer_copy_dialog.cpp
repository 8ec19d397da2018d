/*
 * Builds the Copy Data form: three address fields that start at the hex text of zero, a status
 * label, and an OK/Cancel row. Each accepted signal passes the three texts to the copier and shows
 * the line it returns. The handler here never calls accept, so one dialog can run several copies
 * in a row.
 */
#include "ui/data_dialogs/buffer_copy_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <utility>

#include "core/hex_text.h"
#include "ui/data_dialogs/data_dialog_parts.h"

namespace vnt::ui {

buffer_copy_dialog::buffer_copy_dialog(bool chinese, copier copy, QWidget* parent)
    : QDialog(parent), copy_(std::move(copy)), status_(new QLabel(this))
{
    const dialog_captions caption(buffer_copy_captions(), chinese);
    setWindowTitle(caption("title"));
    setAccessibleName(caption("title"));
    status_->setObjectName(QStringLiteral("status"));
    status_->setAccessibleName(caption("status"));

    auto* layout = new QFormLayout(this);
    QLineEdit* start = address_field(QStringLiteral("start"), caption("start"));
    QLineEdit* end = address_field(QStringLiteral("end"), caption("end"));
    QLineEdit* target = address_field(QStringLiteral("target"), caption("target"));
    layout->addRow(caption("start"), start);
    layout->addRow(caption("end"), end);
    layout->addRow(caption("target"), target);
    layout->addRow(caption("status"), status_);
    QDialogButtonBox* buttons = ok_cancel_row(caption, this);
    // The raw field pointers are safe to capture because the fields are children of this dialog,
    // and the connection is bound to this as well.
    connect(buttons, &QDialogButtonBox::accepted, this, [this, start, end, target] {
        status_->setText(
            qs(copy_(start->text().toStdString(), end->text().toStdString(), target->text().toStdString())));
    });
    layout->addRow(buttons);
}

QLineEdit* buffer_copy_dialog::address_field(const QString& name, const QString& accessible)
{
    // decToHex(0) gives the address form of zero, so an untouched field sends the copier a valid
    // address; the dialog is the field's parent and deletes it.
    auto* field = new QLineEdit(QString::fromStdString(decToHex(0)), this);
    field->setObjectName(name);
    field->setAccessibleName(accessible);
    return field;
}

}  // namespace vnt::ui
