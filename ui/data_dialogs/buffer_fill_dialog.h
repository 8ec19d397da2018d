// "Buffer Fill": the value for the whole main image, 00 or FF.
#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

namespace vnt::ui {

class buffer_fill_dialog final : public QDialog {
    Q_OBJECT

public:
    explicit buffer_fill_dialog(bool chinese, QWidget* parent = nullptr);

    std::string value_text() const;

private:
    QLineEdit* value_;
};

}  // namespace vnt::ui
