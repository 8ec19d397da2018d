/*
 * A modal dialog that runs chip detection through the engine host and lets the user pick one of
 * the matching devices. Every exchange goes through run, which hands the host a job whose callback
 * feeds the outcome into the detection_dialog state and redraws; the callback keeps only a weak
 * pointer copied from alive_, so an outcome arriving after alive_ has let go does nothing.
 * Construction starts the opening job, the Detect button starts detection, and a double-click
 * chooses a device through the host's changes, stores its view and accepts. open_chip_detection
 * shows the dialog modally and returns the chosen view, if any.
 */
#include "ui/chip_dialogs/chip_detection_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/engine_host.h"
#include "ui/chip_dialogs/dialog_text.h"
#include "ui/chip_dialogs/read_only_field.h"
#include "ui/common/dialogs.h"
#include "ui/common/window_services.h"

namespace vnt::ui {
namespace {

// With no colour the style sheet is empty and the button keeps the default look.
QString button_style(std::optional<rgb> background)
{
    if (!background)
        return {};
    return QStringLiteral(
               "QPushButton { background-color: %1; color: white; border: 1px solid #333; "
               "border-radius: 3px; padding: 4px 16px; }")
        .arg(colour_of(*background).name());
}

}  // namespace

chip_detection_dialog::chip_detection_dialog(window_services& services, engine_clock& clock, QWidget* parent)
    : QDialog(parent), services_(services), clock_(clock)
{
    // The current job's language picks the captions.
    const bool chinese = services.host.job().job.chinese();
    const auto caption = [chinese](std::string_view control) {
        return caption_text(device_detect_captions(), control, chinese);
    };
    setWindowTitle(caption("title"));
    setAccessibleName(caption("title"));

    status_ = read_only_field(caption("status"));
    status_->setObjectName(QStringLiteral("status"));
    id_ = read_only_field(caption("read_id"));
    id_->setObjectName(QStringLiteral("read_id"));
    auto* lines = new QFormLayout;
    lines->addRow(caption("status"), status_);
    lines->addRow(caption("read_id"), id_);

    names_ = new QListWidget;
    names_->setObjectName(QStringLiteral("devices"));
    names_->setAccessibleName(caption("devices"));
    // The clicked item's row indexes the state's entries.
    connect(names_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { choose(names_->row(item)); });

    auto* buttons = new QDialogButtonBox;
    detect_ = buttons->addButton(caption("detect"), QDialogButtonBox::ActionRole);
    detect_->setObjectName(QStringLiteral("detect"));
    detect_->setAccessibleName(detect_->text());
    // Not auto-default, so pressing Enter while it has focus does not start a detection.
    detect_->setAutoDefault(false);
    connect(detect_, &QPushButton::clicked, this, &chip_detection_dialog::detect);
    QPushButton* cancel = buttons->addButton(caption("cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAccessibleName(cancel->text());
    cancel->setStyleSheet(button_style(cancel_button_colour()));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lines);
    layout->addWidget(names_, 1);
    layout->addWidget(buttons);
    setTabOrder(detect_, cancel);
    setTabOrder(cancel, names_);

    // The opening exchange starts as soon as the window is built.
    run<detect_opening>(app::detection_opening_job, &detection_dialog::opened);
}

template <typename Outcome, typename Job>
void chip_detection_dialog::run(Job job, void (detection_dialog::*take)(const Outcome&))
{
    // Copied into the callback so it can tell whether the window is still there when the outcome
    // arrives.
    const std::weak_ptr<chip_detection_dialog*> window = alive_;
    const auto deliver = [window, take](const Outcome& outcome) {
        if (const auto open = window.lock()) {
            chip_detection_dialog& self = **open;
            (self.state_.*take)(outcome);
            self.show_state();
        }
    };
    // A refusal means the host did not take the job; the state records the refusal instead of a
    // pending exchange.
    if (auto refused = services_.host.exchange(job(deliver), true))
        state_.refused(*refused);
    else
        state_.exchange_started();
    // Redraws at once so the pending or refused state shows before any outcome.
    show_state();
}

void chip_detection_dialog::detect()
{
    run<app::chip_detection>([this](auto deliver) { return app::chip_detection_job(clock_, deliver); },
                             &detection_dialog::detected);
}

void chip_detection_dialog::choose(int row)
{
    const auto entry = state_.entry(static_cast<std::size_t>(row));
    // A row the state has no entry for changes nothing.
    if (!entry)
        return;
    auto outcome = services_.host.changes().choose_device(*entry);
    // A refused choice is logged and the dialog stays open.
    if (!outcome.done()) {
        services_.log(*outcome.refusal);
        return;
    }
    chosen_ = std::move(outcome.view);
    accept();
}

void chip_detection_dialog::show_state()
{
    status_->setText(text_of(state_.status()));
    id_->setText(text_of(state_.id_text()));
    // The list is rebuilt from the state on every redraw.
    names_->clear();
    for (const auto& name : state_.names())
        names_->addItem(text_of(name));
    detect_->setEnabled(state_.detect_enabled());
    detect_->setStyleSheet(button_style(detect_button_colour(state_.detect_enabled())));
    // Busy cursor while the state reports an exchange in progress.
    if (state_.busy())
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

std::optional<app::device_view> open_chip_detection(window_services& services, engine_clock& clock)
{
    chip_detection_dialog dialog(services, clock, services.parent);
    services.asker.run_modal(dialog);
    // Empty unless choose succeeded, such as when the dialog was cancelled.
    return dialog.chosen();
}

}  // namespace vnt::ui
