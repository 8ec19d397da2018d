#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

namespace vnt::ui {

// A manufacturer's badge, drawn from its name: the name on a colour derived
// from it, so that one maker always looks the same. A record without a maker
// name shows the "NOT" placeholder.
void paint_maker_badge(QPainter& painter, const QRectF& area, const QString& maker);

// The badge colour of a maker name; the same name always gives the same colour.
QColor badge_colour(const QString& maker);

// The badge in the place of a logo.
class maker_badge final : public QWidget {
    Q_OBJECT

public:
    explicit maker_badge(QWidget* parent = nullptr);

    void set_maker(const QString& maker);
    const QString& maker() const { return maker_; }
    QSize sizeHint() const override { return {140, 56}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString maker_;
};

}  // namespace vnt::ui
