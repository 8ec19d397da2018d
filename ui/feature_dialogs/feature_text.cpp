/*
 * Helpers the feature dialogs build their forms with: a grid row of label and field, a named
 * button that runs an action, and a text box filled with coloured log lines.
 */
#include "ui/feature_dialogs/feature_text.h"

#include <QColor>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "ui/common/log_colours.h"
#include "ui/common/qt_text.h"

namespace vnt::ui {

void add_labelled(QGridLayout* grid, int row, const QString& label, QWidget* field)
{
    auto* shown = new QLabel(label);
    // The label's mnemonic moves focus to the field.
    shown->setBuddy(field);
    // "&&" shows a literal "&" in a label, so the accessible name turns it back into a single "&".
    field->setAccessibleName(QString(label).replace(QStringLiteral("&&"), QStringLiteral("&")));
    grid->addWidget(shown, row, 0);
    grid->addWidget(field, row, 1);
}

QPushButton* captioned_button(QWidget* owner, const QString& caption, std::string_view name,
                              const std::function<void()>& action)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(qs(name));
    button->setAccessibleName(caption);
    // Off, so Enter in a dialog does not press this button.
    button->setAutoDefault(false);
    // The owner is the connection's context: the action stops running once the owner is destroyed.
    QObject::connect(button, &QPushButton::clicked, owner, action);
    return button;
}

void show_lines(QTextEdit* box, const log_lines& lines)
{
    // Clears first, so the box holds only the given lines.
    box->clear();
    for (const log_line& line : lines) {
        // The colour is set before each append, so every line carries its own colour.
        box->setTextColor(colour_of(line.colour));
        box->append(qs(line.text));
    }
}

}  // namespace vnt::ui
