// "Goto Address": eight hexadecimal digits typed over, the caret kept on
// the digits.
#pragma once

#include <QDialog>
#include <cstdint>

class QLineEdit;

namespace vnt::ui {

class buffer_goto_dialog final : public QDialog {
    Q_OBJECT

public:
    explicit buffer_goto_dialog(bool chinese, QWidget* parent = nullptr);

    std::uint32_t address() const;

private:
    QLineEdit* field_;
};

}  // namespace vnt::ui
