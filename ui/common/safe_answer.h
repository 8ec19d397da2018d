// The keys of a question: Escape gives what closing gives (QDialog's
// reject), and Enter the answer that changes nothing. A button that takes
// the focus must not become Enter's answer on the way (Qt's auto-default).
#pragma once

class QDialog;
class QPushButton;

namespace vnt::ui {

// Makes `safe` the one button of `dialog` that Enter activates, and gives it
// the focus.
void make_enter_safe(QDialog& dialog, QPushButton& safe);

}  // namespace vnt::ui
