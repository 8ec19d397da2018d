/*
 * Builds the serial-number window and sends every edit from its controls through
 * serial_number_editor inside the session's change path. Each edit is followed by a full redraw
 * from the job block. Settings go through change(), which wraps an editor call in apply_change.
 * Start-value bytes go through apply_image_edit instead, because they are also written into the
 * image. show_state() is the only place the controls are filled, from job fields and from the
 * editor's derived texts. The constructor runs editor_.open() last, so the first redraw finds
 * every control built.
 */
#include "ui/feature_dialogs/serial_number_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/engine_host.h"
#include "app/models/feature_captions.h"
#include "app/session.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_services.h"
#include "ui/feature_dialogs/feature_text.h"
#include "ui/feature_dialogs/feature_window.h"
#include "ui/option_dialogs/message_boxes.h"

namespace vnt::ui {
namespace {

// The start-value boxes are laid out eight to a grid row. Box i sits at row i/8 + 1, column i%8 +
// 1, so box 10 lands in row 2, column 3, after the row-address column.
constexpr int bytes_per_row = 8;

// One start-value byte. The box holds at most two characters, the two hex digits of a byte.
QLineEdit* byte_box(const QString& name)
{
    auto* box = new QLineEdit;
    box->setMaxLength(2);
    box->setFixedWidth(32);
    box->setAlignment(Qt::AlignCenter);
    box->setAccessibleName(name);
    return box;
}

}  // namespace

// Members are initialised in declaration order, so job_ is bound before chinese_ reads it and
// before editor_ takes it along with the image from the host's records.
serial_number_dialog::serial_number_dialog(window_services& services)
    : QDialog(services.parent),
      services_(services),
      job_(services.host.records().job),
      chinese_(job_.chinese()),
      editor_(job_, services.host.records().image)
{
    setWindowTitle(caption("title"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(build_settings());
    layout->addWidget(build_start_value());
    layout->addWidget(build_example());

    // The address check's messages are shown read-only, in a box of fixed height under the start
    // value.
    messages_ = new QTextEdit;
    messages_->setObjectName(QStringLiteral("messages"));
    messages_->setAccessibleName(caption("messages"));
    messages_->setReadOnly(true);
    messages_->setFixedHeight(60);
    layout->addWidget(messages_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(captioned_button(this, caption("ok"), "ok", [this] { ok(); }));
    buttons->addWidget(captioned_button(this, caption("cancel"), "cancel", [this] { cancel(); }));
    layout->addLayout(buttons);

    // editor_.open() runs as a change, so anything it sets reaches the job block through
    // apply_change. show_state() then fills every control for the first time, which is why this
    // call must come after all the controls are built.
    change([this] { editor_.open(); });
}

QString serial_number_dialog::caption(std::string_view control) const
{
    // Picks the English or Chinese caption; the language flag is read once, in the constructor.
    return qs(caption_of(serial_number_captions(), control, chinese_));
}

QWidget* serial_number_dialog::build_settings()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    enable_ = new QCheckBox(caption("enable"));
    enable_->setObjectName(QStringLiteral("enable"));
    enable_->setAccessibleName(enable_->text());
    // clicked is emitted only for a user click, not for setChecked. The redraw in show_state()
    // therefore does not feed back into the editor.
    connect(enable_, &QCheckBox::clicked, this, [this](bool on) { change([this, on] { editor_.set_enabled(on); }); });
    grid->addWidget(enable_, 0, 0, 1, 3);

    width_ = new QComboBox;
    width_->setObjectName(QStringLiteral("width"));
    // Items hold the widths 1 to serial_max_width, so item index n-1 means width n. show_state()
    // relies on this when it selects sn_size() - 1.
    for (std::size_t n = 1; n <= serial_max_width; ++n)
        width_->addItem(QString::number(n));
    // activated fires only on a user choice, not on the setCurrentIndex in show_state(). The
    // item's text, for example "4", is handed to the editor to parse.
    connect(width_, &QComboBox::activated, this, [this] {
        const std::string text = width_->currentText().toStdString();
        change([this, text] { editor_.set_width(text); });
    });

    address_ = new QLineEdit;
    address_->setObjectName(QStringLiteral("address"));
    // Nine characters leave room for an address written with a space, such as "0000 1000".
    address_->setMaxLength(9);
    // The address is applied only when editing ends, not on each keystroke.
    connect(address_, &QLineEdit::editingFinished, this, [this] {
        const std::string text = address_->text().toStdString();
        change([this, text] { editor_.set_address(text); });
    });

    step_ = new QLineEdit;
    step_->setObjectName(QStringLiteral("step"));
    connect(step_, &QLineEdit::editingFinished, this, [this] {
        const std::string text = step_->text().toStdString();
        change([this, text] { editor_.set_step(text); });
    });

    quantity_ = new QLineEdit;
    quantity_->setObjectName(QStringLiteral("quantity"));
    // The quantity is applied on every keystroke. show_state() leaves this box alone while it has
    // focus, so the stored count does not overwrite the number being typed.
    connect(quantity_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const std::string text = typed.toStdString();
        change([this, text] { editor_.set_quantity(text); });
    });

    // Each row gives a caption key, its field and a range-hint caption key. An empty hint key, as
    // for width, adds no hint label.
    const std::tuple<std::string_view, QWidget*, std::string_view> rows[] = {{"width", width_, ""},
                                                                             {"address", address_, "address_range"},
                                                                             {"step", step_, "step_range"},
                                                                             {"quantity", quantity_, "quantity_range"}};
    // Row 0 holds the enable box across three columns, so the labelled fields start at row 1.
    int row = 1;
    for (const auto& [label, field, range] : rows) {
        add_labelled(grid, row, caption(label), field);
        if (!range.empty())
            grid->addWidget(new QLabel(caption(range)), row, 2);
        ++row;
    }
    return box;
}

QWidget* serial_number_dialog::build_start_value()
{
    auto* group = new QGroupBox(caption("start_value"));
    auto* grid = new QGridLayout(group);
    auto* header = new QLabel(caption("columns"));
    header->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The column header spans the address column and the eight byte columns. A fixed-width font
    // keeps its column captions over the boxes.
    grid->addWidget(header, 0, 0, 1, bytes_per_row + 1);
    // The row-address boxes are display only; show_state() fills them from
    // editor_.row_addresses().
    for (std::size_t r = 0; r < row_addresses_.size(); ++r) {
        auto* address = new QLineEdit;
        address->setReadOnly(true);
        address->setFixedWidth(80);
        address->setAccessibleName(QStringLiteral("%1 %2").arg(caption("row_address")).arg(r + 1));
        row_addresses_[r] = address;
        grid->addWidget(address, static_cast<int>(r) + 1, 0);
    }
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        QLineEdit* box = byte_box(QStringLiteral("%1 %2").arg(caption("byte")).arg(i + 1));
        box->setObjectName(QStringLiteral("byte%1").arg(i));
        // Bytes are applied on every keystroke; show_state() keeps a focused box's single digit
        // until the second digit is typed.
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString& typed) {
            const std::string text = typed.toStdString();
            // The start value is mirrored into the image: a change by hand.
            apply_image_edit(services_, [this, i, text](app::job_edit&) {
                editor_.edit_byte(i, text);
                return true;
            });
            // The redraw runs after the image edit, so the box shows the editor's text; "a5" then
            // reads "A5".
            show_state();
        });
        bytes_[i] = box;
        grid->addWidget(box, static_cast<int>(i) / bytes_per_row + 1, static_cast<int>(i) % bytes_per_row + 1);
    }
    return group;
}

QWidget* serial_number_dialog::build_example()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    // These example captions are fixed text, and nothing in the window updates them.
    for (const std::string_view label : {"example", "format", "example_bytes", "example_value"})
        column->addWidget(new QLabel(caption(label)));
    return box;
}

void serial_number_dialog::change(const std::function<void()>& edit)
{
    // edit is captured by reference, which holds only while apply_change calls it before change()
    // returns.
    apply_change(services_, [&edit](app::job_edit&) { edit(); });
    show_state();
}

void serial_number_dialog::show_state()
{
    // Only a stored 1 shows as checked; any other value shows the box unchecked.
    enable_->setChecked(job_.sn_enable() == 1);
    // The item index is the width minus one, so a width of 4 selects item 3.
    width_->setCurrentIndex(static_cast<int>(job_.sn_size()) - 1);
    address_->setText(qs(editor_.address_text()));
    step_->setText(QString::number(job_.sn_step()));
    if (!quantity_->hasFocus())
        quantity_->setText(QString::number(job_.sn_count()));
    const auto rows = editor_.row_addresses();
    for (std::size_t r = 0; r < rows.size(); ++r)
        row_addresses_[r]->setText(qs(rows[r]));
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // Boxes past editor_.enabled_bytes() are disabled. With a width of 4, byte0 to byte3 stay
        // editable and byte4 is not.
        bytes_[i]->setEnabled(i < editor_.enabled_bytes());
        // A box being typed into keeps its single digit until the second comes.
        if (!(bytes_[i]->hasFocus() && bytes_[i]->text().size() < 2))
            bytes_[i]->setText(qs(editor_.byte_text(i)));
    }
    show_lines(messages_, editor_.messages());
}

void serial_number_dialog::ok()
{
    // A refusal from the editor keeps the window open and is shown in the two-line box; without
    // one the window is accepted.
    if (const auto refusal = editor_.ok()) {
        show_two_line(services_.asker, this, *refusal, chinese_);
        return;
    }
    accept();
}

void serial_number_dialog::cancel()
{
    // The editor's cancel step goes through apply_change like any other edit, so whatever it
    // restores reaches the job block before reject() closes the window.
    change([this] { editor_.cancel(); });
    reject();
}

// The window opens through open_feature_window. The tests show this opener refusing while a
// command holds the job block, and asking for a Setting page refresh after the window closes.
void open_serial_number(window_services& services) { open_feature_window<serial_number_dialog>(services); }

}  // namespace vnt::ui
