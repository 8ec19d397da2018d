/*
 * Builds the program's pass timers on QTimer. make creates a QTimer as a child of the owner and
 * wraps it in a qt_pass_timer whose start, stop and period calls go straight to that timer. The
 * pass is connected to timeout with the owner as context, so it runs in the owner's thread and
 * stops once the owner is destroyed. qt_pass_clock hands out one function-local static clock for
 * the whole program.
 */
#include "ui/main_window/pass_clock.h"

#include <QTimer>

namespace vnt::ui {
namespace {

class qt_pass_timer final : public pass_timer {
public:
    qt_pass_timer(QObject* owner, const char* name, int period_ms, bool precise, std::function<void()> pass)
        : timer_(new QTimer(owner))
    {
        timer_->setObjectName(QString::fromLatin1(name));
        if (precise)
            timer_->setTimerType(Qt::PreciseTimer);
        timer_->setInterval(period_ms);
        QObject::connect(timer_, &QTimer::timeout, owner, std::move(pass));
    }
    void start() override { timer_->start(); }
    void stop() override { timer_->stop(); }
    int period_ms() const override { return timer_->interval(); }
    void set_period_ms(int ms) override { timer_->setInterval(ms); }

private:
    QTimer* timer_;  // owned by the owner, as the passes are its
};

}  // namespace

std::unique_ptr<pass_timer> pass_clock::make(QObject* owner, const char* name, int period_ms, bool precise,
                                             std::function<void()> pass)
{
    return std::make_unique<qt_pass_timer>(owner, name, period_ms, precise, std::move(pass));
}

pass_clock& qt_pass_clock()
{
    static pass_clock clock;
    return clock;
}

}  // namespace vnt::ui
