#include "ui/chip_dialogs/read_only_field.h"

#include <QLineEdit>

namespace vnt::ui {

QLineEdit* read_only_field(const QString& accessible_name, const QString& text)
{
    auto* field = new QLineEdit(text);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);  // Tab passes it by; a click still selects for copying
    field->setAccessibleName(accessible_name);
    return field;
}

}  // namespace vnt::ui
