/*
 * Keeps the caret of a masked hex line edit on a digit. After each key press and each mouse
 * release, a caret that has reached the end with nothing selected is moved back.
 */
#include "ui/common/hex_digit_field.h"

namespace vnt::ui {

hex_digit_field::hex_digit_field(const QString& input_mask, after_last_digit after, QWidget* parent)
    : QLineEdit(parent), after_(after)
{
    setInputMask(input_mask);
}

void hex_digit_field::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    // Wrap sends the caret to 0; stay sends it to the last character, so a six-character display
    // goes to 5.
    bring_back_to(after_ == after_last_digit::wrap ? 0 : static_cast<int>(displayText().size()) - 1);
}

void hex_digit_field::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    bring_back_to(static_cast<int>(displayText().size()) - 1);
}

void hex_digit_field::bring_back_to(int position)
{
    if (!hasSelectedText() && cursorPosition() >= displayText().size())
        setCursorPosition(position);
}

}  // namespace vnt::ui
