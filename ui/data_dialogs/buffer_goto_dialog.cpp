#include "ui/data_dialogs/buffer_goto_dialog.h"

#include <QFormLayout>
#include <QLineEdit>

#include "core/hex_text.h"
#include "ui/common/hex_digit_field.h"
#include "ui/data_dialogs/data_dialog_parts.h"

namespace vnt::ui {

buffer_goto_dialog::buffer_goto_dialog(bool chinese, QWidget* parent)
    : QDialog(parent),
      field_(new hex_digit_field(QStringLiteral("  >HHHH HHHH"), hex_digit_field::after_last_digit::stay, this))
{
    const dialog_captions caption(buffer_goto_captions(), chinese);
    setWindowTitle(caption("title"));
    setAccessibleName(caption("title"));

    // Two blanks, then the digits in the "0000 0000" form: the mask types
    // over digits only, skips the blank between them and makes them upper case.
    field_->setObjectName(QStringLiteral("address"));
    field_->setAccessibleName(caption("address"));
    field_->setText(QString::fromStdString("  " + decToHex(0)));
    field_->setFont(QFont(QStringLiteral("monospace")));

    auto* layout = new QFormLayout(this);
    layout->addRow(caption("address"), field_);
    QDialogButtonBox* buttons = ok_cancel_row(caption, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addRow(buttons);
}

std::uint32_t buffer_goto_dialog::address() const { return hexToInt(field_->text().trimmed().toStdString()); }

}  // namespace vnt::ui
