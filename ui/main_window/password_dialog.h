// The production lock's password window: the password, twice when locking.
// The fields show nothing at all as it is typed, not even its length.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

namespace vnt::ui {

enum class password_purpose { lock, unlock };

class password_dialog final : public QDialog {
    Q_OBJECT
public:
    password_dialog(QWidget* parent, password_purpose purpose, bool chinese);

    std::string password() const;
    // Empty when unlocking.
    std::string again() const;

private:
    QLineEdit* password_ = nullptr;
    QLineEdit* again_ = nullptr;
};

}  // namespace vnt::ui
