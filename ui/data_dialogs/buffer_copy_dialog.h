// "Copy Data": start, end (not copied) and target addresses; each OK runs a
// copy and shows its status line, and the dialog stays open until Cancel.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;

namespace vnt::ui {

class buffer_copy_dialog final : public QDialog {
    Q_OBJECT

public:
    // `copy` takes the three texts and returns the status line.
    using copier =
        std::function<std::string(const std::string& start, const std::string& end, const std::string& target)>;
    buffer_copy_dialog(bool chinese, copier copy, QWidget* parent = nullptr);

private:
    QLineEdit* address_field(const QString& name, const QString& accessible);

    copier copy_;
    QLabel* status_;
};

}  // namespace vnt::ui
