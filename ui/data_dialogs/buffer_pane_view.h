// The buffer editor's address, data and character panes, painted row by row
// from the editor model: only the rows in view are ever built or drawn, so
// the size of the buffer does not matter. Clicks place the caret in the
// pane clicked; typed keys and wheel turns are handed to the window.
#pragma once

#include <QWidget>

namespace vnt::app {
class buffer_editor_model;
}

namespace vnt::ui {

class buffer_pane_view final : public QWidget {
    Q_OBJECT

public:
    explicit buffer_pane_view(app::buffer_editor_model& model, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // Where a pane's column `column` of view line `line` is drawn, for clicks.
    QPoint data_position(int line, int column) const;
    QPoint char_position(int line, int column) const;

signals:
    void caret_moved();
    void key_typed(const QString& text);
    void wheel_turned(int notches);  // > 0: down

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPoint cell_origin(int line, int column) const;
    int line_height() const;
    int cell_width() const;

    app::buffer_editor_model& model_;
    int wheel_rest_ = 0;  // a part notch left over from a fine wheel
};

}  // namespace vnt::ui
