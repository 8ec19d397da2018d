/*
 * Shared look for the option dialogs. The caption language follows the job block language, one
 * colour is set for window text, text and button text, and push buttons get a coloured face from a
 * style sheet.
 */
#include "ui/option_dialogs/window_look.h"

#include <QPalette>
#include <QPushButton>

#include "app/language_switch.h"

namespace vnt::ui {

bool chinese_windows() { return dialog_captions_chinese(app::job_block_language()); }

void set_text_colour(QWidget& widget, const QColor& colour)
{
    // The palette is copied from the widget, so any role not set here keeps its value.
    QPalette colours = widget.palette();
    colours.setColor(QPalette::WindowText, colour);
    colours.setColor(QPalette::Text, colour);
    colours.setColor(QPalette::ButtonText, colour);
    widget.setPalette(colours);
}

QPushButton* coloured_button(const QString& text, const QColor& face, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border: 1px solid #333;"
                                         " border-radius: 3px; padding: 4px 20px; }")
                              .arg(face.name()));
    return button;
}

}  // namespace vnt::ui
