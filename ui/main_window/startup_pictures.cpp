/*
 * Draws and plays the start-up animation. startup_picture paints each frame from scratch: a
 * gradient background, a chip whose lit pins grow with the step, the name "VNT-561" and a row of
 * progress dots. startup_animation is a label over the log viewport: start resets the step and
 * starts a one-second timer, and each tick advances the step and shows the next picture. The tick
 * after the third picture hides the label and stops the timer. An event filter on the viewport
 * repaints at the new size while the label is visible.
 */
#include "ui/main_window/startup_pictures.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "core/sound.h"

namespace vnt::ui {
namespace {

constexpr int picture_count = 3;
constexpr int step_ms = 1000;

// body is the chip without its pins; four pins per side stick out left and right by 18% of the
// body's width.
void draw_chip(QPainter& painter, const QRectF& body, int lit_groups)
{
    const int pins_per_side = 4;
    const qreal pin_length = body.width() * 0.18;
    const qreal pitch = body.height() / pins_per_side;
    for (int side = 0; side < 2; ++side) {
        for (int pin = 0; pin < pins_per_side; ++pin) {
            // Pins light up from the top, a third of the rows per step, rounded up.
            const bool lit = pin < (lit_groups * pins_per_side + picture_count - 1) / picture_count;
            painter.setBrush(lit ? QColor(255, 200, 40) : QColor(170, 170, 170));
            const qreal y = body.top() + pitch * (pin + 0.3);
            const qreal x = side == 0 ? body.left() - pin_length : body.right();
            painter.drawRect(QRectF(x, y, pin_length, pitch * 0.4));
        }
    }
    painter.setBrush(QColor(40, 40, 48));
    painter.drawRoundedRect(body, 6, 6);
    painter.setBrush(QColor(90, 90, 100));
    painter.drawEllipse(QRectF(body.left() + 8, body.top() + 8, 10, 10));
}

}  // namespace

QPixmap startup_picture(int step, QSize size)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(20, 70, 140));
    sky.setColorAt(1, QColor(120, 200, 230));
    painter.fillRect(picture.rect(), sky);

    const qreal chip_height = size.height() * 0.45;
    // The chip is centred across the picture, starts 12% down, is 45% of the height tall and 0.8
    // times as wide as it is tall.
    const QRectF chip(size.width() / 2.0 - chip_height * 0.4, size.height() * 0.12, chip_height * 0.8, chip_height);
    painter.setPen(Qt::NoPen);
    draw_chip(painter, chip, step);

    QFont title = painter.font();
    // The title grows with the picture's height but never drops below 12 points.
    title.setPointSizeF(std::max(12.0, size.height() / 12.0));
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    const QRectF text_area(0, chip.bottom() + size.height() * 0.05, size.width(), size.height() * 0.2);
    painter.drawText(text_area, Qt::AlignCenter, QStringLiteral("VNT-561"));

    // One dot per picture, the shown ones filled.
    const qreal dot = size.height() / 30.0 + 4;
    // Each dot is one dot wide with a one-dot gap, so three dots span 5 dot widths and left
    // centres that row.
    const qreal left = size.width() / 2.0 - dot * (picture_count * 2 - 1) / 2.0;
    for (int i = 0; i < picture_count; ++i) {
        // Dots with an index below step are filled: at step 2 the first two are.
        painter.setBrush(i < step ? QColor(Qt::white) : QColor(255, 255, 255, 70));
        painter.drawEllipse(QRectF(left + i * dot * 2, text_area.bottom() + dot, dot, dot));
    }
    return picture;
}

// As a child of the viewport the label covers the log and moves with it; it stays hidden until the
// first tick.
startup_animation::startup_animation(QWidget* log_view) : QLabel(log_view), timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("startup_pictures"));
    setAccessibleName(QStringLiteral("VNT-561"));
    setAlignment(Qt::AlignCenter);
    hide();
    timer_->setInterval(step_ms);
    connect(timer_, &QTimer::timeout, this, &startup_animation::tick);
    log_view->installEventFilter(this);
}

void startup_animation::start()
{
    // Nothing shows at once: the first picture appears one step_ms later, on the first tick.
    step_ = 0;
    timer_->start();
}

void startup_animation::tick()
{
    ++step_;
    // The fourth tick ends the run and leaves step_ at 4 until start is called again.
    if (step_ > picture_count) {
        timer_->stop();
        hide();
        return;
    }
    // spk is called with sound_login only on step 2.
    if (step_ == 2)
        spk(sound_login);
    show_step();
    show();
    // raise keeps the picture above the viewport's other children.
    raise();
}

void startup_animation::show_step()
{
    // The size is taken from the viewport on each step, so a resize made while the label was
    // hidden is picked up.
    setGeometry(parentWidget()->rect());
    setPixmap(startup_picture(step_, size()));
}

bool startup_animation::eventFilter(QObject* watched, QEvent* event)
{
    // Resizes while hidden are ignored here, since the next tick sizes the picture anyway.
    if (event->type() == QEvent::Resize && isVisible())
        show_step();
    // The event is always passed on, so the viewport still handles its own resize.
    return QLabel::eventFilter(watched, event);
}

}  // namespace vnt::ui
