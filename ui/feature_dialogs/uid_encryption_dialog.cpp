/*
 * Edits the UID encryption settings of the job through a model built on the job block and image,
 * with the Qt controls only mirroring that model. Every user action goes through change(), which
 * runs one model call under apply_change and then lets show_state repaint every control from the
 * model and the job block, so the controls never keep state of their own. Reading the chip's UID
 * starts a host operation whose callback reaches the dialog only while it still exists. OK writes
 * through apply_image_edit and reports whether the value was written. open_uid_encryption gates
 * the dialog behind the host's refusal check and a lock question, then logs the UID report once
 * the dialog is gone.
 */
#include "ui/feature_dialogs/uid_encryption_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/engine_host.h"
#include "app/models/feature_captions.h"
#include "app/models/uid_help.h"
#include "app/models/window_model.h"
#include "app/session.h"
#include "app/uid_read.h"
#include "core/app_dir.h"
#include "ui/common/hex_digit_field.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_services.h"
#include "ui/feature_dialogs/feature_text.h"
#include "ui/feature_dialogs/feature_window.h"
#include "ui/option_dialogs/message_boxes.h"

namespace vnt::ui {
namespace {

// The chosen item's text, not its index, is what select_uid_count receives, so these strings are
// the values handed to the model.
constexpr const char* wide_uid_item = "16-Bytes(128-Bits)";
constexpr const char* narrow_uid_item = "8-Bytes(64-Bits)";
// Title of the box shown by edit_key when the model shortened the typed key.
constexpr const char* warning_title = "WARNING";

// A box the user can select from but not edit; only show_state fills it.
QLineEdit* read_only_box()
{
    auto* box = new QLineEdit;
    box->setReadOnly(true);
    return box;
}

// The eight hexadecimal digits of the address box.
std::uint32_t address_of(const QString& text) { return QString(text).remove(QLatin1Char(' ')).toUInt(nullptr, 16); }

}  // namespace

// job_ and model_ are bound to the host's records before any widget exists, and the closing
// change() paints every control, so all build_* calls must come first because show_state
// dereferences each widget pointer.
uid_encryption_dialog::uid_encryption_dialog(window_services& services)
    : QDialog(services.parent),
      services_(services),
      job_(services.host.records().job),
      chinese_(job_.chinese()),
      model_(job_, services.host.records().image)
{
    setWindowTitle(caption("title"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(caption("note"));
    note->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(note);
    layout->addWidget(build_mode());
    layout->addWidget(build_options());
    layout->addWidget(build_results());

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_button("help", [this] { help(); }));
    buttons->addStretch();
    buttons->addWidget(add_button("ok", [this] { ok(); }));
    buttons->addWidget(add_button("cancel", [this] { cancel(); }));
    layout->addLayout(buttons);

    // Opening goes through change like any edit, so even a refused open ends with show_state
    // painting the controls.
    change([this] { model_.open(); });
}

QString uid_encryption_dialog::caption(std::string_view control) const
{
    // Picks the Chinese or the other text of the UID encryption caption table by the language flag
    // read once at construction.
    return qs(caption_of(uid_encryption_captions(), control, chinese_));
}

QPushButton* uid_encryption_dialog::add_button(std::string_view control, const std::function<void()>& action)
{
    return captioned_button(this, caption(control), control, action);
}

QWidget* uid_encryption_dialog::build_mode()
{
    auto* group = new QGroupBox(caption("mode"));
    auto* row = new QHBoxLayout(group);
    disable_ = new QRadioButton(caption("disable"));
    enable_ = new QRadioButton(caption("enable"));
    // Each radio carries its fixed on value into its handler, so clicking "enable" always calls
    // set_enabled(true), whatever was checked before.
    for (const auto& [button, on] : {std::pair{disable_, false}, std::pair{enable_, true}}) {
        button->setAccessibleName(button->text());
        connect(button, &QRadioButton::clicked, this, [this, on] { change([this, on] { model_.set_enabled(on); }); });
        row->addWidget(button);
    }
    disable_->setObjectName(QStringLiteral("disable"));
    enable_->setObjectName(QStringLiteral("enable"));
    return group;
}

QWidget* uid_encryption_dialog::build_options()
{
    auto* group = new QGroupBox(caption("options"));
    auto* grid = new QGridLayout(group);

    algorithm_ = new QComboBox;
    algorithm_->setObjectName(QStringLiteral("algorithm"));
    // Each algorithm code from uid_copy through uid_xors inclusive becomes one item with the code
    // as item data; the handler reads that data back rather than the row number.
    for (std::uint8_t code = uid_copy; code <= uid_xors; ++code)
        algorithm_->addItem(qs(uid_algorithm_text(code)), code);
    // activated is emitted only for a user's choice, not for setCurrentIndex in show_state, so
    // repainting does not feed back into the model.
    connect(algorithm_, &QComboBox::activated, this, [this](int item) {
        const auto code = static_cast<std::uint8_t>(algorithm_->itemData(item).toUInt());
        change([this, code] { model_.select_algorithm(code); });
    });
    add_labelled(grid, 0, caption("algorithm"), algorithm_);

    uid_count_ = new QComboBox;
    uid_count_->setObjectName(QStringLiteral("uid_count"));
    uid_count_->addItems({QLatin1String(wide_uid_item), QLatin1String(narrow_uid_item)});
    connect(uid_count_, &QComboBox::activated, this, [this] {
        const std::string text = uid_count_->currentText().toStdString();
        change([this, text] { model_.select_uid_count(text); });
    });
    add_labelled(grid, 1, caption("uid_count"), uid_count_);

    length_ = read_only_box();
    length_->setObjectName(QStringLiteral("length"));
    add_labelled(grid, 2, caption("length"), length_);

    // Overwrite mode over eight digits with a blank after the fourth.
    address_ = new hex_digit_field(QStringLiteral(">HHHH HHHH;0"), hex_digit_field::after_last_digit::wrap);
    address_->setObjectName(QStringLiteral("address"));
    // textEdited, unlike textChanged, is not emitted by setText, so only typing reaches
    // edit_address and show_state's rewrite does not loop.
    connect(address_, &QLineEdit::textEdited, this, &uid_encryption_dialog::edit_address);
    add_labelled(grid, 3, caption("address"), address_);
    grid->addWidget(new QLabel(QStringLiteral("H")), 3, 2);
    grid->addWidget(add_button("default_address", [this] { change([this] { model_.default_address(); }); }), 3, 3);

    key_ = new QLineEdit;
    key_->setObjectName(QStringLiteral("key"));
    // The key stays masked on screen; key_count_ shows only its length.
    key_->setEchoMode(QLineEdit::Password);
    connect(key_, &QLineEdit::textEdited, this, &uid_encryption_dialog::edit_key);
    add_labelled(grid, 4, caption("key"), key_);
    key_count_ = read_only_box();
    key_count_->setObjectName(QStringLiteral("key_count"));
    key_count_->setAccessibleName(caption("key_count"));
    key_count_->setFixedWidth(40);
    grid->addWidget(new QLabel(caption("key_count")), 4, 2);
    grid->addWidget(key_count_, 4, 3);

    lock_ = new QCheckBox(caption("lock"));
    lock_->setObjectName(QStringLiteral("lock"));
    lock_->setAccessibleName(lock_->text());
    // clicked carries the new checked state; show_state then re-checks the box from
    // uid_settings::locked(job_) == 1, so it ends up showing the job block's value.
    connect(lock_, &QCheckBox::clicked, this, [this](bool on) { change([this, on] { model_.set_locked(on); }); });
    grid->addWidget(lock_, 5, 1);

    flash_range_ = new QLabel;
    security_range_ = new QLabel;
    grid->addWidget(flash_range_, 6, 0, 1, 4);
    grid->addWidget(security_range_, 7, 0, 1, 4);
    return group;
}

QWidget* uid_encryption_dialog::build_results()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);

    auto* uid_group = new QGroupBox(caption("uid"));
    auto* uid_row = new QHBoxLayout(uid_group);
    uid_ = read_only_box();
    uid_->setObjectName(QStringLiteral("uid"));
    uid_->setAccessibleName(caption("uid"));
    uid_row->addWidget(uid_);
    read_button_ = add_button("read_uid", [this] { read_uid(); });
    uid_row->addWidget(read_button_);
    column->addWidget(uid_group);

    auto* output_group = new QGroupBox(caption("output"));
    // A 32-byte value is 96 characters: the box wraps it and is tall enough to
    // show it whole.
    output_ = new QPlainTextEdit;
    output_->setReadOnly(true);
    output_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Four text lines plus both frame edges and an 8-pixel margin: a 16-pixel line spacing with a
    // 1-pixel frame gives 64 + 2 + 8 = 74 pixels.
    output_->setFixedHeight(output_->fontMetrics().lineSpacing() * 4 + 2 * output_->frameWidth() + 8);
    output_->setObjectName(QStringLiteral("output"));
    output_->setAccessibleName(caption("output"));
    (new QHBoxLayout(output_group))->addWidget(output_);
    column->addWidget(output_group);
    return box;
}

bool uid_encryption_dialog::change(const std::function<void()>& edit)
{
    // The job_edit argument goes unused because the model already works on the job_ it was built
    // with; show_state runs whether or not the change was done, so a refused edit puts the
    // controls back to the model's state.
    const bool done = apply_change(services_, [&edit](app::job_edit&) { edit(); });
    show_state();
    return done;
}

void uid_encryption_dialog::show_state()
{
    const bool on = model_.enabled();
    (on ? enable_ : disable_)->setChecked(true);
    // Switched off, the four option controls are greyed; the key box follows its own rule from the
    // model.
    for (QWidget* control : {static_cast<QWidget*>(algorithm_), static_cast<QWidget*>(uid_count_),
                             static_cast<QWidget*>(address_), static_cast<QWidget*>(lock_)})
        control->setEnabled(on);
    key_->setEnabled(model_.key_box_enabled());

    const int algorithm = algorithm_->findData(uid_settings::algorithm(job_));
    algorithm_->setCurrentIndex(algorithm);
    uid_count_->setCurrentText(qs(model_.uid_count_text()));
    length_->setText(qs(model_.length_text()));
    // setText moves the cursor to the end, so the text is rewritten only when it differs and the
    // typing position is put back.
    if (address_->displayText() != qs(model_.address_text())) {
        const int cursor = address_->cursorPosition();
        address_->setText(qs(model_.address_text()));
        address_->setCursorPosition(cursor);
    }
    // Same guard for the key: a box already matching the model keeps its cursor while the user
    // types.
    if (key_->text() != qs(model_.key()))
        key_->setText(qs(model_.key()));
    // Counts what the box holds after the sync, so a key the model shortened shows its shortened
    // length.
    key_count_->setText(QString::number(key_->text().size()));
    lock_->setChecked(uid_settings::locked(job_) == 1);
    uid_->setText(qs(model_.uid_text()));
    output_->setPlainText(qs(model_.output_text()));
    flash_range_->setText(caption("flash") + QLatin1Char(' ') + qs(model_.flash_range_text()));
    const auto security = model_.security_range_text();
    // The security line is hidden when the model gives no security range; its text is still set,
    // empty after the caption.
    security_range_->setVisible(security.has_value());
    security_range_->setText(caption("security") + QLatin1Char(' ') + qs(security.value_or(std::string())));
}

void uid_encryption_dialog::edit_key(const QString& typed)
{
    const std::string text = typed.toStdString();
    bool cut = false;
    // change runs synchronously, so capturing cut by reference is sound; by the time the warning
    // opens, show_state has already put the model's key into the box.
    change([&] { cut = model_.set_key(text).cut; });
    if (cut)
        services_.asker.show_message(
            this, {message_style::warning, QLatin1String(warning_title), QLatin1String(uid_key_warning)});
}

// The mask shows a missing digit as 0 and text() leaves those out, typed
// zeros too: the address is what the box shows.
void uid_encryption_dialog::edit_address()
{
    // A box showing "0001 F000" loses its blank and reads as hexadecimal, giving 0x0001F000.
    const std::uint32_t address = address_of(address_->displayText());
    change([this, address] { model_.set_address(address); });
}

void uid_encryption_dialog::read_uid()
{
    // The operation may finish after the dialog is gone; QPointer turns null on destruction, and
    // the callback then does nothing.
    QPointer<uid_encryption_dialog> self(this);
    auto refused = services_.host.run(app::uid_read_operation([self](const app::uid_read_outcome& outcome) {
        if (self)
            self->uid_arrived(outcome);
    }));
    // A refused start is logged and leaves the button enabled; otherwise it stays disabled until
    // uid_arrived.
    if (refused) {
        services_.log(*refused);
        return;
    }
    read_button_->setEnabled(false);
}

void uid_encryption_dialog::uid_arrived(const app::uid_read_outcome& outcome)
{
    // Re-enabled for every outcome, failures included, so another read can always be started.
    read_button_->setEnabled(true);
    // The host logged a refusal of the status query already.
    if (outcome.line && outcome.status != app::uid_read_status::refused)
        services_.log(*outcome.line);
    // The UID box shows what the worker put into the job block; the key
    // being typed stays as it is.
    if (outcome.status == app::uid_read_status::read)
        show_state();
}

void uid_encryption_dialog::help()
{
    // Nothing opens when uid_help_file finds no page for the chosen language.
    if (const auto page = uid_help_file(app_dir(), chinese_))
        services_.asker.open_url(QUrl::fromLocalFile(QString::fromStdString(page->string())));
}

void uid_encryption_dialog::ok()
{
    uid_ok_result result;
    // The lambda's return tells apply_image_edit whether the image was written; result is kept to
    // pick the message afterwards.
    const bool done = apply_image_edit(services_, [&](app::job_edit&) {
        result = model_.ok();
        return result.written;
    });
    show_state();
    // No box when the edit was not done; otherwise written chooses an information box and a
    // refusal by the model a warning.
    if (!done)
        return;
    const message_style style = result.written ? message_style::information : message_style::warning;
    services_.asker.show_message(this, {style, qs(result.box.title), qs(result.box.line1)});
}

void uid_encryption_dialog::cancel()
{
    // Cancel also runs under change, so the model's cancel is applied through the session and the
    // controls repaint.
    change([this] { model_.cancel(); });
}

void open_uid_encryption(window_services& services)
{
    if (auto refused = services.host.changes().refusal()) {
        services.log(*refused);
        return;
    }
    // Declining the lock question leaves everything as it was; accepting clears every UID setting
    // through apply_change, and a refused clear also stops before the dialog opens.
    if (uid_settings_locked(services.host.job().job)) {
        if (!ask_two_line(services.asker, services.parent, uid_lock_question(), services.host.job().job.chinese()))
            return;
        if (!apply_change(services, [](app::job_edit& j) { uid_clear_settings(j.job); }))
            return;
    }
    {
        // The block ends the dialog's life before the report is logged, so a UID read that
        // completes later finds its QPointer null.
        uid_encryption_dialog dialog(services);
        services.asker.run_modal(dialog);
    }
    for (const log_line& line : uid_report(services.host.job().job))
        services.log(line);
    // Subscribers to setting_page changes repaint from the job block the dialog may have edited.
    services.model.changed(app::window_change::setting_page);
}

}  // namespace vnt::ui
