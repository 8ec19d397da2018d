/*
 * Builds the device selection window over a device_selection model and keeps the two in step. Each
 * operator action (search edit, filter click, maker or device pick, OK, Cancel, close) goes to the
 * model first, and show_model then redraws every control from the model's state. The model can
 * have work due later, so schedule_poll arms a single-shot timer from next_due_ms and the engine
 * clock, and poll_model polls, redraws and re-arms until nothing is due. open_select_device runs
 * the window modally and then applies the model's result through the host.
 */
#include "ui/chip_dialogs/select_device_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "app/engine_host.h"

#include "ui/chip_dialogs/dialog_text.h"
#include "ui/chip_dialogs/maker_badge.h"
#include "ui/chip_dialogs/maker_sort_proxy.h"
#include "ui/chip_dialogs/read_only_field.h"
#include "ui/common/dialogs.h"
#include "ui/common/window_services.h"

namespace vnt::ui {
namespace {

// The window looks at the model's clock at least this often while something
// is due, so that the re-arm and the fill follow the clock it was given,
// also one that does not run in step with the event loop.
constexpr std::uint64_t longest_poll_wait_ms = 50;

// The position of each filter gives its place in the grid: index i goes to row i % 3, column i /
// 3, so the six buttons fill two columns of three. For example, index 4 lands at row 1, column 1.
constexpr std::array all_filters{device_filter::all,        device_filter::spi_nor,   device_filter::spi_nand,
                                 device_filter::i2c_eeprom, device_filter::microwire, device_filter::mcu};

// Keeps the model's order. An empty vector gives an empty list, which empties the view.
QStringList list_of(const std::vector<std::string>& names)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(names.size()));
    for (const auto& name : names) {
        list << QString::fromStdString(name);
    }
    return list;
}

// The search box shows what it searches for: letters a-z in upper case.
QString upper_ascii(QString text)
{
    // Only a-z change. Digits, punctuation and non-ASCII letters stay as typed, so "w25q64-ä"
    // becomes "W25Q64-ä". The length never changes.
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z') {
            c = QChar(c.unicode() - u'a' + u'A');
        }
    }
    return text;
}

// Puts `names` into the list (keeping it when unchanged) and highlights `current`.
void show_list(QListView* view, QStringListModel* names_model, const QStringList& names,
               const std::optional<std::string>& current)
{
    // Blocked because replacing the list or moving the current index would emit currentChanged.
    // That signal reaches click_manufacturer or click_device, which would turn a redraw into an
    // operator pick.
    const QSignalBlocker quiet(view->selectionModel());
    // An equal list is not set again: setStringList resets the model, which would drop the
    // selection and scroll position for nothing.
    if (names_model->stringList() != names) {
        names_model->setStringList(names);
    }
    QModelIndex highlighted;
    if (current) {
        // Searches the view's own model, which for the maker list is the sorting proxy, so the
        // index found belongs to the view. The match is on the exact, case-sensitive text, and
        // only the first hit is taken.
        const auto found =
            view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, QString::fromStdString(*current), 1,
                                 Qt::MatchFixedString | Qt::MatchCaseSensitive);
        // value(0) gives an invalid index when nothing matched, which falls through to the clear
        // below.
        highlighted = found.value(0);
    }
    if (highlighted.isValid()) {
        view->selectionModel()->setCurrentIndex(highlighted, QItemSelectionModel::ClearAndSelect);
        view->scrollTo(highlighted);
    } else {
        // When there is no current name, or the name is not in the list, nothing stays
        // highlighted.
        view->selectionModel()->clear();
    }
}

}  // namespace

// build must run before show_model, because show_model writes into every control build creates.
// The model is opened in between, so the first redraw shows the model's opening state.
select_device_dialog::select_device_dialog(engine_clock& clock, bool chinese, QWidget* parent)
    : QDialog(parent), model_(clock), clock_(clock)
{
    poll_timer_ = new QTimer(this);
    poll_timer_->setSingleShot(true);
    connect(poll_timer_, &QTimer::timeout, this, &select_device_dialog::poll_model);
    build(chinese);
    model_.open();
    show_model();
}

void select_device_dialog::build(bool chinese)
{
    // Each caption is looked up by control name in the select-device caption table, in the
    // language chosen at construction.
    const auto caption = [chinese](std::string_view control) {
        return text_of(caption_of(select_device_captions(), control, chinese));
    };
    setWindowTitle(caption("title"));
    setAccessibleName(caption("title"));

    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("search"));
    search_->setAccessibleName(caption("search"));
    // The box accepts no more characters than the model's search field holds.
    search_->setMaxLength(static_cast<int>(device_selection::search_field_width));
    connect(search_, &QLineEdit::textEdited, this, &select_device_dialog::edit_search);
    auto* search_group = new QGroupBox(caption("search"));
    (new QVBoxLayout(search_group))->addWidget(search_);

    filters_ = new QButtonGroup(this);
    auto* type_group = new QGroupBox(caption("type"));
    auto* type_layout = new QGridLayout(type_group);
    for (std::size_t i = 0; i < all_filters.size(); ++i) {
        auto* button = new QRadioButton(text_of(filter_caption(all_filters[i])));
        button->setAccessibleName(button->text());
        // The button id is the filter's enum value. idClicked hands that id back, and show_model
        // uses it to check the matching button.
        filters_->addButton(button, static_cast<int>(all_filters[i]));
        type_layout->addWidget(button, static_cast<int>(i % 3), static_cast<int>(i / 3));
    }
    // A filter click changes the lists, so after the redraw the timer is re-armed for whatever the
    // model now has due.
    connect(filters_, &QButtonGroup::idClicked, this, [this](int id) {
        model_.choose_filter(static_cast<device_filter>(id));
        show_model();
        schedule_poll();
    });

    makers_ = new QStringListModel(this);
    // The view shows the makers through the sorting proxy, so a row in the view need not be the
    // same row in makers_. For that reason show_list and click_manufacturer always read names
    // through the view.
    auto* sorted_makers = new maker_sort_proxy(this);
    sorted_makers->setSourceModel(makers_);
    sorted_makers->sort(0);
    maker_list_ = new QListView;
    maker_list_->setObjectName(QStringLiteral("manufacturers"));
    maker_list_->setAccessibleName(caption("manufacturer"));
    maker_list_->setModel(sorted_makers);
    maker_list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Any change of the current item counts as a pick, whether it comes from a click or from the
    // arrow keys.
    connect(maker_list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &select_device_dialog::click_manufacturer);
    auto* maker_group = new QGroupBox(caption("manufacturer"));
    (new QVBoxLayout(maker_group))->addWidget(maker_list_);

    devices_ = new QStringListModel(this);
    device_list_ = new QListView;
    device_list_->setObjectName(QStringLiteral("devices"));
    device_list_->setAccessibleName(caption("device"));
    device_list_->setModel(devices_);
    device_list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(device_list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &select_device_dialog::click_device);
    connect(device_list_, &QListView::doubleClicked, this, &select_device_dialog::double_click_device);
    auto* device_group = new QGroupBox(caption("device"));
    (new QVBoxLayout(device_group))->addWidget(device_list_);

    badge_ = new maker_badge;
    auto* side = new QVBoxLayout;
    side->addWidget(search_group);
    side->addWidget(type_group);
    side->addWidget(badge_, 0, Qt::AlignHCenter);
    side->addWidget(build_facts(chinese));
    side->addStretch();

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(caption("ok"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(caption("cancel"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setAccessibleName(ok->text());
    ok->setDefault(true);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAccessibleName(cancel->text());
    // OK and Cancel go to this class's own slots, which tell the model first. Cancel is kept apart
    // from reject so the model can tell a Cancel from a close box or Escape.
    connect(ok, &QPushButton::clicked, this, &select_device_dialog::accept);
    connect(cancel, &QPushButton::clicked, this, &select_device_dialog::cancel);

    auto* columns = new QHBoxLayout;
    columns->addLayout(side);
    columns->addWidget(maker_group, 1);
    columns->addWidget(device_group, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
    resize(760, 520);
}

QWidget* select_device_dialog::build_facts(bool chinese)
{
    const auto caption = [chinese](std::string_view control) {
        return text_of(caption_of(select_device_captions(), control, chinese));
    };
    auto* facts = new QWidget;
    auto* form = new QFormLayout(facts);
    form->setContentsMargins(0, 0, 0, 0);
    // Filled in this order; show_model writes pins mode, voltage and device ID into slots 0, 1 and
    // 2 by position.
    const std::array<std::string_view, 3> fact_controls{"pins_mode", "voltage", "device_id"};
    for (std::size_t i = 0; i < fact_controls.size(); ++i) {
        facts_[i] = read_only_field(caption(fact_controls[i]));
        form->addRow(caption(fact_controls[i]), facts_[i]);
    }
    // This order matches the counts array in show_model: maker total, device total, maker index,
    // device index.
    const std::array<std::string_view, 4> counter_controls{"manuf_total", "device_total", "manuf_index",
                                                           "device_index"};
    for (std::size_t i = 0; i < counter_controls.size(); ++i) {
        counters_[i] = read_only_field(caption(counter_controls[i]));
        form->addRow(caption(counter_controls[i]), counters_[i]);
    }
    return facts;
}

void select_device_dialog::edit_search(const QString& text)
{
    // textEdited fires only on operator edits, and setText below does not emit it again, so
    // raising the case does not loop. The cursor position stays valid because upper_ascii never
    // changes the length.
    const QString upper = upper_ascii(text);
    if (upper != text) {
        const int cursor = search_->cursorPosition();
        search_->setText(upper);
        search_->setCursorPosition(cursor);
    }
    // The model always gets the raised text, even when nothing needed raising.
    model_.edit_search(upper.toStdString());
    show_model();
    schedule_poll();
}

void select_device_dialog::click_manufacturer(const QModelIndex& index)
{
    // A change to no current item is not a pick and is ignored.
    if (!index.isValid()) {
        return;
    }
    // index.data() is the text as the view shows it. For the maker list the index comes through
    // the proxy.
    model_.click_manufacturer(index.data().toString().toStdString());
    show_model();
}

void select_device_dialog::click_device(const QModelIndex& index)
{
    if (!index.isValid()) {
        return;
    }
    model_.click_device(index.data().toString().toStdString());
    show_model();
}

void select_device_dialog::double_click_device(const QModelIndex& index)
{
    // The window closes as accepted only when the model reports that the double click finished the
    // selection. QDialog::accept is called directly so that the model's confirm does not run on
    // top of it.
    model_.double_click_device(index.data().toString().toStdString());
    if (model_.finished()) {
        QDialog::accept();
    }
}

void select_device_dialog::accept()
{
    // The model records the confirmation before the dialog ends, so result_of_selection reflects
    // it once exec returns.
    model_.confirm();
    QDialog::accept();
}

void select_device_dialog::cancel()
{
    // Tells the model about Cancel, then ends with Rejected, the same result code as a close.
    model_.cancel();
    QDialog::reject();
}

// The close box and Escape.
void select_device_dialog::reject()
{
    // QDialog routes both the close box and Escape here. The model records a close, which it keeps
    // apart from Cancel.
    model_.close();
    QDialog::reject();
}

void select_device_dialog::poll_model()
{
    // Lets the model act on whatever fell due on the clock, then redraws and re-arms. The chain
    // stops once the model has nothing due.
    model_.poll();
    show_model();
    schedule_poll();
}

void select_device_dialog::schedule_poll()
{
    // The wait is capped at longest_poll_wait_ms. For example, with due 1200 and now 1180 the wait
    // is 20 ms; with due 1500 it is min(320, 50) = 50 ms; with a due time already passed it is 0,
    // so the timer fires on the next loop turn. With no due time the timer is stopped.
    const auto due = model_.next_due_ms();
    if (!due) {
        poll_timer_->stop();
        return;
    }
    const std::uint64_t now = clock_.now_ms();
    poll_timer_->start(static_cast<int>(*due > now ? std::min(*due - now, longest_poll_wait_ms) : 0));
}

void select_device_dialog::show_model()
{
    const QString search_text = QString::fromStdString(model_.search_text());
    // The box is written only when its text differs, so an operator's cursor is not reset by a
    // redraw that changes nothing.
    if (search_->text() != search_text) {
        const QSignalBlocker quiet(search_);
        search_->setText(search_text);
    }
    // The group is exclusive (QButtonGroup's default), so checking the model's filter unchecks the
    // others.
    filters_->button(static_cast<int>(model_.filter()))->setChecked(true);
    show_list(maker_list_, makers_, list_of(model_.manufacturers()), model_.highlighted_manufacturer());
    show_list(device_list_, devices_, list_of(model_.devices()), model_.highlighted_device());
    badge_->set_maker(QString::fromStdString(model_.logo_maker()));

    const device_facts facts = model_.facts();
    facts_[0]->setText(QString::fromStdString(facts.pins_mode));
    facts_[1]->setText(QString::fromStdString(facts.voltage));
    facts_[2]->setText(QString::fromStdString(facts.device_id));
    // The counters are written as plain numbers, in the order their fields were built.
    const std::array counts{facts.manuf_total, facts.device_total, facts.manuf_index, facts.device_index};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        counters_[i]->setText(QString::number(counts[i]));
    }
}

std::optional<app::device_view> open_select_device(window_services& services, engine_clock& clock)
{
    // A change refused now would be refused after the window as well.
    if (auto refused = services.host.changes().refusal()) {
        // Checked before the window opens, so a busy session never shows a window whose choice it
        // would refuse anyway.
        services.log(*refused);
        return std::nullopt;
    }
    // The language comes from the host's current job, and the dialog lives only for this call.
    select_device_dialog dialog(clock, services.host.job().job.chinese(), services.parent);
    services.asker.run_modal(dialog);
    std::optional<app::device_view> view;
    // apply_selection runs for every ending, Cancel and close included. view is set only if the
    // host actually runs the edit.
    const auto outcome =
        services.host.apply([&](app::job_edit&) { view = app::apply_selection(dialog.result_of_selection()); });
    // When the host refuses the edit, its refusal goes to the log and the caller gets nothing.
    if (!outcome.done()) {
        services.log(*outcome.refusal);
        return std::nullopt;
    }
    return view;
}

}  // namespace vnt::ui
