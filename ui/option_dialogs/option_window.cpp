/*
 * Shows the general and programming options as five check boxes and two lists over an
 * option_dialog model built on the host's job record. Each user action runs the matching model
 * setter through apply_change and then repaints every control from the model's view with signals
 * blocked, so a refused change reverts on screen. open_options runs the window modally, afterwards
 * copies the job block into the header through the session, and tells the main-window model that
 * availability changed.
 */
#include "ui/option_dialogs/option_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/engine_host.h"
#include "app/models/window_model.h"
#include "core/job_fill.h"
#include "ui/common/dialogs.h"
#include "ui/common/window_services.h"
#include "ui/option_dialogs/window_look.h"

namespace vnt::ui {
namespace {

// Items keep array order, so the view's item numbers index them directly; the caller sets the
// object name.
template <std::size_t N>
QComboBox* item_list(const std::array<std::string_view, N>& items, const QString& name)
{
    auto* list = new QComboBox;
    for (const auto item : items)
        list->addItem(qs(item));
    list->setAccessibleName(name);
    return list;
}

}  // namespace

// The model is a member built from the host's job record, so it lives exactly as long as the
// window.
option_window::option_window(window_services& services, bool chinese)
    : QDialog(services.parent), services_(services), model_(services.host.records().job, chinese)
{
    const auto caption = [chinese](std::string_view control) {
        return caption_in(option_captions(), control, chinese);
    };
    setWindowTitle(caption("title"));
    setAccessibleName(caption("title"));

    // The object name is the caption key ("sound", "check_id", and so on), and the tests find the
    // boxes by it.
    const auto box = [&](std::string_view control) {
        auto* check = new QCheckBox(caption(control));
        check->setObjectName(qs(control));
        check->setAccessibleName(check->text());
        return check;
    };
    sound_ = box("sound");
    clear_buffer_ = box("clear_buffer");
    check_pins_ = box("check_pins");
    check_id_ = box("check_id");
    read_twice_ = box("read_twice");
    // The label is kept as a member because show_view enables and disables it together with its
    // list; as the buddy, it sends mnemonic focus to the list.
    id_error_label_ = new QLabel(caption("id_error"));
    id_error_ = item_list(id_error_items(chinese), caption("id_error"));
    id_error_->setObjectName(QStringLiteral("id_error"));
    id_error_label_->setBuddy(id_error_);
    erase_ = item_list(erase_items(chinese), caption("erase"));
    erase_->setObjectName(QStringLiteral("erase"));

    auto* general = new QGroupBox(caption("general"));
    auto* general_layout = new QVBoxLayout(general);
    general_layout->addWidget(sound_);
    general_layout->addWidget(clear_buffer_);

    auto* programming = new QGroupBox(caption("programming"));
    auto* programming_layout = new QFormLayout(programming);
    programming_layout->addRow(check_pins_);
    programming_layout->addRow(check_id_);
    programming_layout->addRow(id_error_label_, id_error_);
    auto* erase_label = new QLabel(caption("erase"));
    erase_label->setBuddy(erase_);
    programming_layout->addRow(erase_label, erase_);
    programming_layout->addRow(read_twice_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(programming);

    setTabOrder(sound_, clear_buffer_);
    setTabOrder(clear_buffer_, check_pins_);
    setTabOrder(check_pins_, check_id_);
    setTabOrder(check_id_, id_error_);
    setTabOrder(id_error_, erase_);
    setTabOrder(erase_, read_twice_);

    // show_view leaves the ID-error index alone when the view has no item, and a filled QComboBox
    // starts at index 0, so without the reset to -1 the first item would look chosen (the tests
    // use action 7 for this case).
    show_view();
    // An ID-error value the list does not hold leaves its text empty.
    if (!model_.view().id_error_item)
        id_error_->setCurrentIndex(-1);

    // Connects a box to a member-function setter of the model; four boxes share this, while
    // read_twice is wired separately because its setter returns a reason.
    const auto on_box = [this](QCheckBox* check, void (option_dialog::*set)(bool)) {
        connect(check, &QCheckBox::toggled, this,
                [this, set](bool on) { change([this, set, on] { (model_.*set)(on); }); });
    };
    on_box(sound_, &option_dialog::set_sound);
    on_box(clear_buffer_, &option_dialog::set_clear_buffer);
    on_box(check_pins_, &option_dialog::set_check_pins);
    on_box(check_id_, &option_dialog::set_check_id);
    connect(id_error_, &QComboBox::textActivated, this, [this](const QString& item) {
        change([this, item = item.toStdString()] { model_.choose_id_error(item); });
    });
    connect(erase_, &QComboBox::textActivated, this,
            [this](const QString& item) { change([this, item = item.toStdString()] { model_.choose_erase(item); }); });
    // A non-empty reason from set_read_twice is logged in the ng colour, and only when a log
    // service is set.
    connect(read_twice_, &QCheckBox::toggled, this, [this](bool on) {
        change([this, on] {
            if (const std::string why = model_.set_read_twice(on); !why.empty() && services_.log)
                services_.log({log_colour::ng, why});
        });
    });
}

// Fills the controls from the job block without taking the fill for a change.
void option_window::show_view()
{
    // All seven input controls are blocked for the fill, so setting them does not call change()
    // again.
    const option_view view = model_.view();
    const QSignalBlocker blocks[] = {QSignalBlocker(sound_),      QSignalBlocker(clear_buffer_),
                                     QSignalBlocker(check_pins_), QSignalBlocker(check_id_),
                                     QSignalBlocker(id_error_),   QSignalBlocker(erase_),
                                     QSignalBlocker(read_twice_)};
    sound_->setChecked(view.sound);
    clear_buffer_->setChecked(view.clear_buffer);
    check_pins_->setChecked(view.check_pins);
    check_id_->setChecked(view.check_id);
    // The ID box and the erase list follow one flag, while the ID-error list follows its own; the
    // tests expect the list to stay enabled without the erase step.
    check_id_->setEnabled(view.erase_and_id_enabled);
    id_error_label_->setEnabled(view.id_error_enabled);
    id_error_->setEnabled(view.id_error_enabled);
    if (view.id_error_item)
        id_error_->setCurrentIndex(static_cast<int>(*view.id_error_item));
    erase_->setEnabled(view.erase_and_id_enabled);
    erase_->setCurrentIndex(static_cast<int>(view.erase_item));
    read_twice_->setChecked(view.read_twice);
}

// A refused change shows the job block's value again.
void option_window::change(const std::function<void()>& set)
{
    // `set` runs only if the session accepts; the repaint runs in both cases.
    apply_change(services_, [&set](app::job_edit&) { set(); });
    show_view();
}

void open_options(window_services& services)
{
    option_window window(services, chinese_windows());
    services.asker.run_modal(window);
    // Runs after the window has closed: the job block's options are copied into the header through
    // the session.
    apply_change(services, [](app::job_edit&) { wusb_to_fhead(); });
    // Reported even when the copy was refused, so the main window always re-checks which
    // operations it offers.
    services.model.changed(app::window_change::availability);
}

}  // namespace vnt::ui
