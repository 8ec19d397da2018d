// An address box of fixed hexadecimal digits typed over in place (an input
// mask): a click past the end selects the last digit, and after a digit
// typed on the last one the caret either stays there or starts again at
// the beginning, so that every further key still replaces a digit.
#pragma once

#include <QLineEdit>

namespace vnt::ui {

class hex_digit_field : public QLineEdit {
public:
    enum class after_last_digit { stay, wrap };

    hex_digit_field(const QString& input_mask, after_last_digit after, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The caret left past the last digit moves to `position`.
    void bring_back_to(int position);

    after_last_digit after_;
};

}  // namespace vnt::ui
