/*
 * Builds and runs the modal window that stores a stand-alone job on the programmer. It shows a
 * list of the job's steps, erase and control-mode lists, ID-check and buzzer boxes, read-only
 * labels for what will be stored, and three buttons. Each edit runs a model setter through
 * apply_change; show_view then repaints every input from the model's view with signals blocked, so
 * a refused edit snaps back. Down Load hands an operation to the host, whose two callbacks report
 * the start outcome and the final result. A repeating timer feeds host state, that result and the
 * elapsed time into the model's status pass, which drives the status line, the bar and the sounds.
 */
#include "ui/option_dialogs/offline_download_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "app/engine_host.h"
#include "app/image_origin.h"
#include "app/models/option_dialogs.h"
#include "app/offline_download.h"
#include "core/sound.h"
#include "core/stopwatch.h"
#include "engine/texts.h"
#include "ui/common/dialogs.h"
#include "ui/common/window_services.h"
#include "ui/option_dialogs/window_look.h"

namespace vnt::ui {
namespace {

// Items are added in array order, so an item's index here is its index in `items`; show_view
// relies on this when it sets the current index from the view's item numbers. The object name is
// what the tests look the list up by.
template <std::size_t N>
QComboBox* choice_list(const std::array<std::string_view, N>& items, const QString& name, const char* object)
{
    auto* list = new QComboBox;
    for (const auto item : items)
        list->addItem(qs(item));
    list->setObjectName(QString::fromLatin1(object));
    list->setAccessibleName(name);
    return list;
}

// Plain-text format shows values holding markup characters literally, and mouse selection lets the
// user copy them; the label stays read-only.
QLabel* value_label(const char* object)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(object));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

// Expects `model` already opened (open_offline_download does that). Widgets are built, filled once
// and wired before the status timer starts, so the first pass sees a complete window.
offline_download_window::offline_download_window(window_services& services, offline_download_actions actions,
                                                 offline_download_dialog& model, bool chinese)
    : QDialog(services.parent), services_(services), actions_(std::move(actions)), model_(model)
{
    const auto caption = [chinese](std::string_view control) {
        return caption_in(offline_download_captions(), control, chinese);
    };
    setWindowTitle(caption("title"));
    setAccessibleName(caption("title"));

    // NoSelection, together with items that are only enabled (not user-checkable), makes the list
    // display-only.
    steps_ = new QListWidget;
    steps_->setObjectName(QStringLiteral("steps"));
    steps_->setAccessibleName(caption("items"));
    steps_->setSelectionMode(QAbstractItemView::NoSelection);
    steps_->setMaximumWidth(180);
    auto* steps_group = new QGroupBox(caption("items"));
    (new QVBoxLayout(steps_group))->addWidget(steps_);

    erase_ = choice_list(erase_items(chinese), caption("erase_option"), "erase");
    control_ = choice_list(control_mode_items(chinese), caption("control_mode"), "control_mode");
    check_id_ = new QCheckBox;
    check_id_->setObjectName(QStringLiteral("check_id"));
    check_id_->setAccessibleName(caption("check_id"));
    buzzer_ = new QCheckBox;
    buzzer_->setObjectName(QStringLiteral("buzzer"));
    buzzer_->setAccessibleName(caption("buzzer"));
    auto* choices = new QFormLayout;
    choices->addRow(caption("erase_option"), erase_);
    choices->addRow(caption("control_mode"), control_);
    choices->addRow(caption("check_id"), check_id_);
    choices->addRow(caption("buzzer"), buzzer_);

    manufacturer_ = value_label("manufacturer");
    type_ = value_label("type");
    file_ = value_label("file");
    file_->setWordWrap(true);
    checksum_ = value_label("checksum");
    auto* information = new QGroupBox(caption("information"));
    auto* information_layout = new QFormLayout(information);
    // Pairs each caption key with its label, so one loop sets both the row caption and the
    // accessible name.
    const std::pair<std::string_view, QLabel*> values[] = {
        {"manufacturer", manufacturer_}, {"type", type_}, {"file", file_}, {"checksum", checksum_}};
    for (const auto& [control, label] : values) {
        label->setAccessibleName(caption(control));
        information_layout->addRow(caption(control), label);
    }

    // The object name is the caption key ("download", "config", "serial_number"), and the tests
    // find the buttons by it.
    const auto button = [&caption](std::string_view control) {
        auto* push = new QPushButton(caption(control));
        push->setObjectName(qs(control));
        push->setAccessibleName(push->text());
        return push;
    };
    download_ = button("download");
    config_ = button("config");
    serial_ = button("serial_number");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(download_);
    buttons->addWidget(config_);
    buttons->addWidget(serial_);

    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    status_->setTextFormat(Qt::PlainText);
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setMinimumWidth(360);
    bar_ = new QProgressBar;
    bar_->setObjectName(QStringLiteral("progress"));
    // status_pass passes its bar values straight in; QProgressBar ignores a value outside 0 to 100
    // and keeps the old one.
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setAccessibleName(QStringLiteral("progress"));

    auto* right = new QVBoxLayout;
    right->addLayout(choices);
    right->addWidget(information);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout;
    top->addWidget(steps_group);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(status_);
    layout->addWidget(bar_);

    // Only the choices and the buttons are chained; the steps list and the value labels keep Qt's
    // default order.
    setTabOrder(erase_, control_);
    setTabOrder(control_, check_id_);
    setTabOrder(check_id_, buzzer_);
    setTabOrder(buzzer_, download_);
    setTabOrder(download_, config_);
    setTabOrder(config_, serial_);

    // One item per step in the view, always shown as checked; because the item has no
    // user-checkable flag, the user cannot clear it.
    for (const auto step : model_.view().steps) {
        auto* item = new QListWidgetItem(qs(step), steps_);
        item->setFlags(Qt::ItemIsEnabled);
        item->setCheckState(Qt::Checked);
    }
    // The file name comes from the host's job rather than from the model view, and it is set only
    // here, so show_view never refreshes it.
    file_->setText(qs(services_.host.job().object_file));
    show_view();

    // textActivated and toggled fire on user actions, and show_view blocks toggled while it fills,
    // so only user input reaches change().
    connect(check_id_, &QCheckBox::toggled, this, [this](bool on) { change([this, on] { model_.set_check_id(on); }); });
    connect(buzzer_, &QCheckBox::toggled, this, [this](bool on) { change([this, on] { model_.set_buzzer(on); }); });
    connect(control_, &QComboBox::textActivated, this, [this](const QString& item) {
        change([this, item = item.toStdString()] { model_.choose_control_mode(item); });
    });
    connect(erase_, &QComboBox::textActivated, this,
            [this](const QString& item) { change([this, item = item.toStdString()] { model_.choose_erase(item); }); });
    connect(download_, &QPushButton::clicked, this, &offline_download_window::download);
    connect(config_, &QPushButton::clicked, this, &offline_download_window::config);
    connect(serial_, &QPushButton::clicked, this, &offline_download_window::serial_numbers);

    // The timer is a child of the window and is destroyed with it; store_on_close stops it before
    // the model closes.
    tick_ = new QTimer(this);
    tick_->setInterval(static_cast<int>(offline_status_tick_ms));
    connect(tick_, &QTimer::timeout, this, &offline_download_window::status_pass);
    tick_->start();
}

void offline_download_window::show_view()
{
    // A fresh view is read on every call. The blockers live until the function returns, so none of
    // these setters re-enters change().
    const offline_download_view view = model_.view();
    const QSignalBlocker blocks[] = {QSignalBlocker(erase_), QSignalBlocker(control_), QSignalBlocker(check_id_),
                                     QSignalBlocker(buzzer_)};
    erase_->setEnabled(view.erase_enabled);
    erase_->setCurrentIndex(static_cast<int>(view.erase_item));
    control_->setCurrentIndex(static_cast<int>(view.control_item));
    check_id_->setEnabled(view.check_id_enabled);
    check_id_->setChecked(view.check_id);
    // The Config button is enabled under the same condition as the ID box.
    config_->setEnabled(view.check_id_enabled);
    buzzer_->setChecked(view.buzzer);
    manufacturer_->setText(qs(view.manufacturer));
    type_->setText(qs(view.type));
    checksum_->setText(qs(view.checksum));
}

// A refused change shows the job block's value again.
void offline_download_window::change(const std::function<void()>& set)
{
    // `set` runs only when the session accepts the change, but show_view runs either way, so the
    // controls always end up showing the model's state.
    apply_change(services_, [&set](app::job_edit&) { set(); });
    show_view();
}

void offline_download_window::show_status(const QString& text)
{
    status_->setText(text);
    // The accessible name follows the text, so assistive tools announce the new status.
    status_->setAccessibleName(text);
}

// The checks ask the programmer, so the host runs them on its helper;
// their outcome comes back with the host's news.
void offline_download_window::download()
{
    // This check runs before the host is asked: an empty-buffer refusal is logged and shown, and
    // nothing is sent.
    if (const auto refused = app::empty_buffer_refusal(cmd_offline_download)) {
        services_.log(*refused);
        show_status(qs(refused->text));
        return;
    }
    // The callbacks can arrive after the modal window has closed and been destroyed; the QPointer
    // then reads null and they touch nothing.
    QPointer<offline_download_window> window(this);
    const auto refused = services_.host.run(app::offline_download_operation(
        [window](const offline_start_result& outcome) {
            if (outcome.fail_sound)
                spk(sound_fail);
            if (!window)
                return;
            window->show_status(qs(outcome.status));
            if (outcome.started) {
                window->result_.reset();
                window->model_.started();
            }
        },
        [window](std::uint32_t result) {
            if (window)
                window->result_ = result;
        }));
    // Another exchange, or a command pending or being prepared, holds the programmer.
    if (refused) {
        // A busy refusal only shows the busy text and plays the fail sound; result_ and the model
        // keep their state.
        show_status(qs(pick(txt::button_busy)));
        spk(sound_fail);
    }
}

void offline_download_window::config()
{
    // Without an editor action (the tests and shot tool pass none), Config does nothing.
    if (actions_.register_editor)
        actions_.register_editor(this, qs(offline_config_title));
}

void offline_download_window::serial_numbers()
{
    if (!actions_.serial_numbers)
        return;
    actions_.serial_numbers(this);
    // After the serial-number window closes, the model may return a status line; for example, the
    // tests expect "Serial Num = Enable " after enabling serial numbers.
    if (const auto line = model_.after_serial_numbers())
        show_status(qs(*line));
}

void offline_download_window::status_pass()
{
    offline_status_inputs in;
    // The download is over once the host reported its end.
    in.pending = services_.host.command_pending() || (model_.running() && !result_) ? cmd_offline_download : cmd_none;
    // Zero stands in when no result has arrived yet.
    in.result = result_.value_or(0);
    in.progress = services_.host.worker_progress();
    // The stopwatch belongs to whoever started the download; it is read only
    // after the hand-over came back.
    if (model_.running())
        in.elapsed_seconds = Get_time_end();
    // Each part of the update is optional, and only the parts the model returns are applied.
    const offline_status_update update = model_.status_pass(in);
    if (update.bar)
        bar_->setValue(static_cast<int>(*update.bar));
    if (update.status)
        show_status(qs(*update.status));
    if (update.sound)
        spk(*update.sound);
}

void offline_download_window::store_on_close()
{
    // Stopping the timer first keeps any status pass from running after the model has closed.
    tick_->stop();
    // The header write goes through the session, and a refusal is logged by apply_change.
    apply_change(services_, [this](app::job_edit& j) { model_.close(j.header); });
}

void open_offline_download(window_services& services, offline_download_actions actions)
{
    // The language is decided once and shared by the model and the window.
    const bool chinese = chinese_windows();
    offline_download_dialog model(services.host.records().job, chinese);
    // A refused open leaves the window unshown; apply_change has already logged why.
    if (!apply_change(services, [&model](app::job_edit&) { model.open(); }))
        return;
    offline_download_window window(services, std::move(actions), model, chinese);
    // The window lives on this stack frame through the modal run and is then told to store its
    // choices.
    services.asker.run_modal(window);
    window.store_on_close();
}

}  // namespace vnt::ui
