/*
 * Makes the safe button Enter's only target by clearing auto-default on every other push button.
 */
#include "ui/common/safe_answer.h"

#include <QDialog>
#include <QPushButton>

namespace vnt::ui {

void make_enter_safe(QDialog& dialog, QPushButton& safe)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        button->setAutoDefault(button == &safe);
    safe.setDefault(true);
    safe.setFocus();
}

}  // namespace vnt::ui
