/*
 * Builds the Data Buffer dialog around the buffer editor model: a toolbar, an address and mode
 * row, a flash/security tab bar, the pane view with its scroll bar, a find row and a status line.
 * Each action asks the model's editor for a new state and then refreshes the widgets. show_view
 * resets the range labels, scroll bar and tab from the editor, while show_address and show_status
 * write the two text lines. Byte changes go through edit, which runs them inside the host's
 * edit_image. The model is opened in the constructor and its comparison is ended in the
 * destructor.
 */
#include "ui/data_dialogs/buffer_editor_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/engine_host.h"
#include "app/models/buffer_editor_model.h"
#include "app/models/data_dialog_captions.h"
#include "app/models/window_model.h"
#include "app/session.h"
#include "core/hex_text.h"
#include "files/image_commands.h"
#include "files/image_rules.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_services.h"
#include "ui/data_dialogs/buffer_copy_dialog.h"
#include "ui/data_dialogs/buffer_fill_dialog.h"
#include "ui/data_dialogs/buffer_goto_dialog.h"
#include "ui/data_dialogs/buffer_pane_view.h"
#include "ui/data_dialogs/file_choice.h"

namespace vnt::ui {
namespace {

constexpr int redraw_delay_ms = 50;  // a fast drag of the scroll bar redraws once
// Index of the flash tab; any other index is taken as the security tab, which is index 1 when it
// exists.
constexpr int flash_tab = 0;

}  // namespace

// model_ is a reference to the model image_buffer_editor returns, not a member the dialog owns;
// chinese_ is read once, so captions keep their language while the dialog is open.
buffer_editor_dialog::buffer_editor_dialog(window_services& services, QWidget* parent)
    : QDialog(parent),
      services_(services),
      model_(app::image_buffer_editor()),
      chinese_(services.host.job().job.chinese()),
      redraw_(new QTimer(this))
{
    // Opened before any widget is built, since the tab bar, the mode box and the first show_view
    // all read the editor.
    model_.open();
    setWindowTitle(caption("title"));
    setAccessibleName(caption("title"));

    panes_ = new buffer_pane_view(model_, this);
    panes_->setObjectName(QStringLiteral("panes"));
    panes_->setAccessibleName(caption("panes"));
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName(QStringLiteral("scroll"));
    scroll_->setAccessibleName(caption("scroll"));
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->setAccessibleName(caption("tab.flash"));
    tabs_->setExpanding(false);
    tabs_->addTab(caption("tab.flash"));
    // The second tab is added only when the editor has a security area, so choose_tab never
    // receives index 1 without one.
    if (model_.editor().has_security_tab())
        tabs_->addTab(caption("tab.security"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setAccessibleName(caption("status"));

    // Single-shot and restarted by each scroll_to, so a drag redraws the panes once, 50 ms after
    // the last move.
    redraw_->setSingleShot(true);
    redraw_->setInterval(redraw_delay_ms);
    connect(redraw_, &QTimer::timeout, panes_, qOverload<>(&QWidget::update));
    // A scroll bar move goes to the editor first; the editor can change the value, and scroll_to
    // writes that value back.
    connect(scroll_, &QScrollBar::valueChanged, this, &buffer_editor_dialog::scroll_to);
    connect(tabs_, &QTabBar::currentChanged, this, &buffer_editor_dialog::choose_tab);
    connect(panes_, &buffer_pane_view::caret_moved, this, [this] { show_address(model_.caret_text()); });
    connect(panes_, &buffer_pane_view::key_typed, this, &buffer_editor_dialog::type_key);
    connect(panes_, &buffer_pane_view::wheel_turned, this, &buffer_editor_dialog::turn_wheel);

    auto* view_row = new QHBoxLayout;
    view_row->addWidget(panes_, 1);
    view_row->addWidget(scroll_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(build_toolbar());
    layout->addWidget(build_address_row());
    layout->addWidget(tabs_);
    layout->addLayout(view_row, 1);
    layout->addWidget(build_find_row());
    layout->addWidget(status_);
    setTabOrder(mode_, panes_);
    setTabOrder(panes_, find_text_);
    // Runs after all three build calls, because it writes into the range labels, scroll bar and
    // tab bar they create. The address gets a leading blank, as it does wherever the first address
    // is shown.
    show_view();
    show_address(" " + decToHex(model_.editor().first_address()));
}

// The model outlives the dialog, so a comparison started here must not stay open after it closes.
buffer_editor_dialog::~buffer_editor_dialog() { model_.end_comparison(); }

QString buffer_editor_dialog::caption(std::string_view control) const
{
    return qs(caption_of(buffer_edit_captions(), control, chinese_));
}

QWidget* buffer_editor_dialog::build_toolbar()
{
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each action's object name is its caption key, so the action can be found by name with
    // findChild.
    const std::pair<const char*, void (buffer_editor_dialog::*)()> commands[] = {
        {"goto", &buffer_editor_dialog::go_to},
        {"copy", &buffer_editor_dialog::copy},
        {"fill", &buffer_editor_dialog::fill},
        {"compare", &buffer_editor_dialog::compare_with_file},
    };
    for (const auto& [control, command] : commands) {
        QAction* action = bar->addAction(caption(control), this, command);
        action->setObjectName(QString::fromLatin1(control));
    }
    return bar;
}

QWidget* buffer_editor_dialog::build_address_row()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    address_ = new QLineEdit(row);
    address_->setObjectName(QStringLiteral("address"));
    address_->setAccessibleName(caption("current_address"));
    address_->setReadOnly(true);
    // Wide enough for the " 0000 0000 " form that show_address writes, plus 16 pixels for the
    // frame.
    address_->setFixedWidth(address_->fontMetrics().horizontalAdvance(QStringLiteral(" 0000 0000 ")) + 16);
    mode_ = new QComboBox(row);
    mode_->setObjectName(QStringLiteral("mode"));
    mode_->setAccessibleName(caption("mode"));
    mode_->setEditable(true);
    mode_->addItems({caption("mode.edit"), caption("mode.view")});
    mode_->setInsertPolicy(QComboBox::NoInsert);  // a typed text chooses a mode, it adds no item
    mode_->setCurrentText(qs(model_.editor().mode_text()));
    // A picked item and a typed text both go through choose_mode, so the editor decides the mode
    // either way.
    connect(mode_, &QComboBox::activated, this, [this](int index) { choose_mode(mode_->itemText(index)); });
    connect(mode_->lineEdit(), &QLineEdit::editingFinished, this, [this] { choose_mode(mode_->currentText()); });
    flash_range_ = new QLabel(row);
    security_range_ = new QLabel(row);
    flash_range_->setObjectName(QStringLiteral("flash_range"));
    security_range_->setObjectName(QStringLiteral("security_range"));

    layout->addWidget(new QLabel(caption("current_address"), row));
    layout->addWidget(address_);
    layout->addWidget(new QLabel(caption("address_unit"), row));
    layout->addSpacing(12);
    layout->addWidget(new QLabel(caption("mode"), row));
    layout->addWidget(mode_);
    layout->addStretch(1);
    layout->addWidget(flash_range_);
    layout->addSpacing(12);
    layout->addWidget(security_range_);
    return row;
}

QWidget* buffer_editor_dialog::build_find_row()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    find_text_ = new QLineEdit(row);
    find_text_->setObjectName(QStringLiteral("find_text"));
    find_text_->setAccessibleName(caption("find"));
    find_kind_ = new QComboBox(row);
    find_kind_->setObjectName(QStringLiteral("find_kind"));
    find_kind_->setAccessibleName(caption("find"));
    find_kind_->addItems({caption("find.hex"), caption("find.text")});
    layout->addWidget(new QLabel(caption("find"), row));
    layout->addWidget(find_text_, 1);
    layout->addWidget(find_kind_);
    const std::pair<const char*, bool> directions[] = {{"find.previous", false}, {"find.next", true}};
    for (const auto& [control, forward] : directions) {
        auto* button = new QPushButton(caption(control), row);
        button->setObjectName(QString::fromLatin1(control));
        button->setAccessibleName(caption(control));
        // Not auto-default, so pressing Enter in the dialog does not click this button.
        button->setAutoDefault(false);
        // forward is copied into a new variable because a lambda cannot capture a structured
        // binding before C++20.
        connect(button, &QPushButton::clicked, this, [this, forward = forward] { find(forward); });
        layout->addWidget(button);
    }
    next_difference_ = new QPushButton(caption("compare.next"), row);
    next_difference_->setObjectName(QStringLiteral("compare.next"));
    next_difference_->setAccessibleName(caption("compare.next"));
    next_difference_->setAutoDefault(false);
    // Disabled until compare_with_file starts a comparison and sets it from model_.comparing().
    next_difference_->setEnabled(false);
    connect(next_difference_, &QPushButton::clicked, this, &buffer_editor_dialog::next_difference);
    layout->addSpacing(12);
    layout->addWidget(next_difference_);
    return row;
}

void buffer_editor_dialog::show_view()
{
    const buffer_editor& editor = model_.editor();
    flash_range_->setText(caption("range.flash") + QLatin1Char(' ') + qs(editor.flash_range_text()));
    security_range_->setText(caption("range.security") + QLatin1Char(' ') + qs(editor.security_range_text()));
    // Blocked so that setting the range and value here does not call scroll_to and move the editor
    // a second time.
    const QSignalBlocker quiet(scroll_);
    // The scroll bar runs over the first addresses a full view can start at.
    const std::uint32_t lowest =
        editor.current_tab() == buffer_editor::tab::security ? services_.host.job().job.chip_size() : 0;
    constexpr auto view_bytes = static_cast<std::uint32_t>(editor_view_bytes);
    // view_end is the last first-address that still fills a whole view. For example, a range_end
    // of 0x1000 with a 0x100-byte view gives 0xF00. A range shorter than one view gives 0, and
    // std::max keeps the range from inverting.
    const std::uint32_t view_end = editor.range_end() > view_bytes ? editor.range_end() - view_bytes : 0;
    scroll_->setEnabled(editor.scrollable());
    scroll_->setRange(static_cast<int>(lowest), static_cast<int>(std::max(lowest, view_end)));
    scroll_->setSingleStep(1);  // one arrow step moves one line
    // One page step moves one whole view.
    scroll_->setPageStep(static_cast<int>(editor_view_bytes));
    scroll_->setValue(static_cast<int>(editor.first_address()));
    {
        // Blocked so that setting the index does not call choose_tab, which would call show_view
        // again.
        const QSignalBlocker tab_quiet(tabs_);
        tabs_->setCurrentIndex(editor.current_tab() == buffer_editor::tab::security ? 1 : flash_tab);
    }
    panes_->update();
}

void buffer_editor_dialog::show_address(const std::string& text) { address_->setText(qs(text)); }

void buffer_editor_dialog::show_status(const std::string& text) { status_->setText(qs(text)); }

void buffer_editor_dialog::choose_mode(const QString& text)
{
    // The box then shows the text the editor returns, not the text as typed, so it always matches
    // the mode the editor holds.
    const std::string shown = model_.editor().set_mode(text.toStdString());
    mode_->setCurrentText(qs(shown));
    panes_->update();
}

void buffer_editor_dialog::choose_tab(int index)
{
    // Changing the tab resets the view to that tab's first address, which is why the address line
    // is rewritten from first_address.
    model_.editor().select_tab(index == flash_tab ? buffer_editor::tab::flash : buffer_editor::tab::security);
    show_view();
    show_address(" " + decToHex(model_.editor().first_address()));
}

void buffer_editor_dialog::scroll_to(int value)
{
    // The editor can adjust the requested address. The bar is set back to the adjusted value under
    // a blocker so this slot does not run again, and the redraw waits for the timer.
    const std::uint32_t first = model_.editor().scroll_to(static_cast<std::uint32_t>(value));
    {
        const QSignalBlocker quiet(scroll_);
        scroll_->setValue(static_cast<int>(first));
    }
    show_address(" " + decToHex(first));
    redraw_->start();
}

void buffer_editor_dialog::turn_wheel(int notches)
{
    // With no scroll range a wheel turn does nothing, which matches the disabled scroll bar.
    if (!model_.editor().scrollable())
        return;
    // Unlike a scroll bar drag, a wheel turn redraws at once and does not use the timer.
    const std::uint32_t first = model_.editor().wheel(notches);
    const QSignalBlocker quiet(scroll_);
    scroll_->setValue(static_cast<int>(first));
    show_address(" " + decToHex(first));
    panes_->update();
}

void buffer_editor_dialog::type_key(const QString& text)
{
    buffer_editor& editor = model_.editor();
    const std::string typed = text.toStdString();
    // The text is never empty, because the pane view emits key_typed only for a printable first
    // character. The data pane takes that first character as a hex digit, and the character pane
    // takes the whole text.
    edit([&] {
        return editor.last_pane() == buffer_editor::pane::data ? editor.type_data(typed.front())
                                                               : editor.type_char(typed);
    });
    // A rejected key redraws the view from the buffer too.
    show_address(model_.caret_text());
    // Runs even when edit refused the key, so the panes show the buffer as it is.
    panes_->update();
}

bool buffer_editor_dialog::edit(const std::function<bool()>& change)
{
    // The job_edit is not used; change edits through the model's editor, and its result tells
    // edit_image whether a byte changed.
    const auto outcome = services_.host.edit_image([&change](app::job_edit&) { return change(); });
    if (outcome.done())
        return true;
    // An outcome that is not done carries a refusal, which goes both to the log and to this
    // dialog's status line.
    services_.log(*outcome.refusal);
    show_status(outcome.refusal->text);
    return false;
}

void buffer_editor_dialog::go_to()
{
    buffer_goto_dialog dialog(chinese_, this);
    if (services_.asker.run_modal(dialog) != QDialog::Accepted)
        return;  // Cancel leaves the view where it is
    // The goto dialog's address goes to the editor, which places the view; show_view then brings
    // the scroll bar and tab in line with it.
    model_.editor().go_to(dialog.address());
    show_view();
    show_address(model_.caret_text());
}

void buffer_editor_dialog::fill()
{
    buffer_fill_dialog dialog(chinese_, this);
    if (services_.asker.run_modal(dialog) != QDialog::Accepted)
        return;
    const std::string value = dialog.value_text();
    // Fill always reports a change, so the session counts the buffer as edited even when the value
    // was already there.
    edit([&] {
        model_.editor().fill(value);
        return true;
    });
    panes_->update();
}

void buffer_editor_dialog::copy()
{
    // The copier runs on each OK in the copy dialog. On a refusal it returns the status label's
    // text, which edit has just set to the refusal; otherwise it returns the editor's own status
    // line.
    buffer_copy_dialog dialog(
        chinese_,
        [this](const std::string& start, const std::string& end, const std::string& target) {
            std::string status;
            if (!edit([&] {
                    const auto copied = model_.editor().copy(start, end, target);
                    status = copied.status;
                    return copied.copied;
                }))
                return status_->text().toStdString();
            return status;
        },
        this);
    // The result is not used, because each OK has already run its copy; the panes are redrawn once
    // after the dialog closes.
    services_.asker.run_modal(dialog);
    panes_->update();
}

void buffer_editor_dialog::find(bool forward)
{
    // Index 0 is the hex item, following the order in which build_find_row added them.
    const bool hex = find_kind_->currentIndex() == 0;
    show_status(model_.find(find_text_->text().toStdString(), hex,
                            forward ? search_direction::forward : search_direction::backward));
    show_view();
    show_address(model_.caret_text());
}

void buffer_editor_dialog::compare_with_file()
{
    const auto file = ask_for_file(services_, this, app::image_file_dialog(false), app::file_kind::image);
    if (!file)
        return;
    const std::string path = file->path.string();
    const int filter = app::image_filter_of(static_cast<std::size_t>(file->filter_index));
    // The file is read as hex when the hex filter was chosen, or when the all-files filter was
    // chosen and the path has a hex ending.
    const bool hex = filter == filter_hex || (filter == filter_all && has_hex_ending(path));
    show_status(model_.compare_with(path, hex));
    // Enabled only while the model holds a comparison, so next_difference is not reachable before
    // one starts.
    next_difference_->setEnabled(model_.comparing());
    show_view();
    show_address(model_.caret_text());
}

void buffer_editor_dialog::next_difference()
{
    show_status(model_.next_difference());
    show_view();
    show_address(model_.caret_text());
}

// After the dialog closes, the window model is told that data_fields changed. This happens every
// time, whether or not any byte was edited.
void open_buffer_editor(window_services& services)
{
    buffer_editor_dialog dialog(services, services.parent);
    services.asker.run_modal(dialog);
    services.model.changed(app::window_change::data_fields);
}

}  // namespace vnt::ui
