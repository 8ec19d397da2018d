/*
 * Builds one caption-and-value row of a grid: a label in column 0 and a read-only, light-cyan line
 * edit in column 1. Both are registered with window_controls under the same key, so applying a
 * language captions the label and gives the field that same caption as its spoken name.
 */
#include "ui/main_window/value_field.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "ui/common/qt_text.h"
#include "ui/main_window/window_controls.h"

namespace vnt::ui {

QLineEdit* add_value_field(QGridLayout* grid, int row, main_control key, QWidget* parent, window_controls& controls,
                           const QColor& text)
{
    auto* label = new QLabel(parent);
    controls.add(key, label);
    auto* field = new QLineEdit(parent);
    // The label takes the bare key name through controls.add, so the ".value" suffix keeps the two
    // object names distinct.
    field->setObjectName(qs(name_of(key)) + QStringLiteral(".value"));
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);  // Tab passes it by; a click still selects for copying
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, QColor(192, 255, 255));
    colours.setColor(QPalette::Text, text);
    field->setPalette(colours);
    label->setBuddy(field);
    controls.add_described(key, field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return field;
}

}  // namespace vnt::ui
