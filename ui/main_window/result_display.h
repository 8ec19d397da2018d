// The Auto page's result panel as the application layer describes it
// (app/models/result_panel.h): the word in large letters and its colour, the
// failure's reason below, and both for a screen reader.
#pragma once

#include <QGroupBox>

class QLabel;

namespace vnt {
struct result_view;
}

namespace vnt::ui {

class result_display final : public QGroupBox {
    Q_OBJECT
public:
    explicit result_display(QWidget* parent);

    void show_result(const result_view& view);

private:
    QLabel* word_ = nullptr;
    QLabel* reason_ = nullptr;
};

}  // namespace vnt::ui
