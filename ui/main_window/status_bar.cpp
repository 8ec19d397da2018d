/*
 * Builds the window's status bar (two link labels, a stretching progress bar, the connection
 * labels and the programmer's ID) and keeps it current from two sources. A model subscription
 * redraws the connection labels and the ID on each connection change. A pass timer polls the
 * engine host's progress and switches its own period between 10 ms while work moves and 100 ms at
 * rest. follow_closely lets the caller return to the fast period at once when a command is handed
 * over.
 */
#include "ui/main_window/status_bar.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QUrl>

#include "app/engine_host.h"
#include "app/models/window_model.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/main_window/window_controls.h"

namespace vnt::ui {
namespace {

constexpr int progress_period_ms = 10;
// Between commands nothing moves on the bar; the timer then wakes the
// window less often and the counter follows the clock all the same.
constexpr int resting_period_ms = 100;

}  // namespace

status_bar::status_bar(QStatusBar& bar, const maker_links& links, app::window_model& model, window_controls& controls,
                       dialogs& asker, pass_clock& passes)
    : QObject(&bar), bar_(bar), model_(model), dialogs_(asker)
{
    add_link(links.name, links.site, QStringLiteral("status.maker"));
    add_link(qs(caption_of(main_control::status_mail, false)), links.mail, QStringLiteral("status.mail"));

    progress_ = new QProgressBar(&bar);
    progress_->setObjectName(QStringLiteral("status.progress"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setAccessibleName(QStringLiteral("Progress"));
    // Stretch factor 1 gives the progress bar the width the other labels leave.
    bar.addWidget(progress_, 1);

    auto* no_device = new QLabel(&bar);
    controls.add(main_control::status_no_device, no_device);
    auto* connected = new QLabel(&bar);
    controls.add(main_control::status_connected, connected);
    bar.addWidget(no_device);
    bar.addWidget(connected);
    // The programmer the window uses: its ID, the USB port path.
    auto* programmer = new QLabel(&bar);
    controls.add(main_control::status_programmer, programmer);
    auto* programmer_id = new QLabel(&bar);
    programmer_id->setObjectName(QStringLiteral("status.programmer.id"));
    programmer_id->setAccessibleName(QStringLiteral("Programmer ID"));
    programmer_id->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar.addWidget(programmer);
    bar.addWidget(programmer_id);
    // The lambda keeps raw pointers to the labels; they are children of the same QStatusBar that
    // parents this object.
    model.subscribe([this, no_device, connected, programmer, programmer_id](app::window_change what) {
        if (what != app::window_change::connection)
            return;
        no_device->setVisible(!model_.connected());
        connected->setVisible(model_.connected());
        const QString id = qs(model_.programmers().current());
        programmer->setVisible(!id.isEmpty());
        if (programmer_id->text() != id)
            programmer_id->setText(id);
    });

    progress_timer_ = passes.make(this, "timer10Ms", progress_period_ms, true, [this] { progress_tick(); });
    progress_timer_->start();
}

void status_bar::add_link(const QString& text, const QString& address, const QString& name)
{
    // Both parts are HTML-escaped, so a name or address holding quotes or angle brackets cannot
    // break the anchor markup.
    auto* link =
        new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text.toHtmlEscaped()), &bar_);
    link->setObjectName(name);
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setAccessibleName(text);
    // An address left empty in the settings opens nothing.
    connect(link, &QLabel::linkActivated, this, [this](const QString& target) {
        if (!target.isEmpty())
            dialogs_.open_url(QUrl(target));
    });
    bar_.addWidget(link);
}

// Without this call, the first progress of a new command could wait up to one resting period
// before the bar follows it.
void status_bar::follow_closely() { progress_timer_->set_period_ms(progress_period_ms); }

void status_bar::progress_tick()
{
    app::engine_host& host = model_.host();
    const auto value = static_cast<int>(host.progress_tick());
    if (progress_->value() != value)
        progress_->setValue(value);
    // Example: value 0 with nothing pending and the host not busy gives the 100 ms period; a value
    // of 37 gives 10 ms.
    const bool moving = value != 0 || host.command_pending() || host.busy();
    const int period = moving ? progress_period_ms : resting_period_ms;
    if (progress_timer_->period_ms() != period)
        progress_timer_->set_period_ms(period);
}

}  // namespace vnt::ui
