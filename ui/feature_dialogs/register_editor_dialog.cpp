/*
 * Builds config_grids table panels, each with a register_grid_model over the same job block and
 * name list, and shows only the first config_visible_grids of them. A bit is set through a 0/1
 * picker placed in its row's value cell. At most one picker exists at a time: show_picker, toggle,
 * default_values and a mouse press on the dialog all remove the old one first. Every change to the
 * job goes through apply_change. After a pick or a reset, the models refresh and the protection
 * line is worked out again.
 */
#include "ui/feature_dialogs/register_editor_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/engine_host.h"
#include "app/models/feature_captions.h"
#include "app/session.h"
#include "core/write_protect.h"
#include "features/config_section.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_services.h"
#include "ui/feature_dialogs/feature_text.h"
#include "ui/feature_dialogs/feature_window.h"
#include "ui/feature_dialogs/register_grid_model.h"

namespace vnt::ui {
namespace {

constexpr int header_height = 21;
constexpr int row_height = 20;
// Widths of the first columns, indexed by column up to register_grid_model::column_count, so the
// column count must not exceed three.
constexpr int column_widths[] = {36, 220, 130};

// Read-only line of text with the cursor at 0, so a long text shows from its start.
QLineEdit* note_box(const QString& text)
{
    auto* note = new QLineEdit(text);
    note->setReadOnly(true);
    note->setAccessibleName(text);
    note->setCursorPosition(0);
    return note;
}

}  // namespace

register_editor_dialog::register_editor_dialog(window_services& services, std::string_view title)
    : QDialog(services.parent), services_(services), job_(services.host.records().job), chinese_(job_.chinese())
{
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    // The configuration section is loaded into the job and names_ before any panel exists, so the
    // models built next read the loaded bits and names.
    apply_change(services_, [this](app::job_edit& j) { Set_Config_Load(config_text(), j.device, j.job, names_); });
    // An empty title falls back to the caption table's title.
    setWindowTitle(title.empty() ? caption("title") : qs(title));

    auto* layout = new QVBoxLayout(this);
    for (std::size_t grid = 0; grid < config_grids; ++grid) {
        QWidget* shown = build_panel(grid);
        // Panels past the visible count are built but hidden.
        shown->setVisible(grid < config_visible_grids(job_));
        layout->addWidget(shown);
    }
    protection_ = note_box(QString());
    protection_->setObjectName(QStringLiteral("protection"));
    layout->addWidget(protection_);
    // Fills the protection line, which stays hidden when there is nothing to say.
    show_protection();
    layout->addWidget(note_box(caption("note1")));
    layout->addWidget(note_box(caption("note2")));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(captioned_button(this, caption("default"), "default", [this] { default_values(); }));
    buttons->addWidget(captioned_button(this, caption("ok"), "ok", [this] { accept(); }));
    buttons->addWidget(captioned_button(this, caption("cancel"), "cancel", [this] { reject(); }));
    layout->addLayout(buttons);
    layout->addStretch();
}

QString register_editor_dialog::caption(std::string_view control) const
{
    return qs(caption_of(register_editor_captions(), control, chinese_));
}

QWidget* register_editor_dialog::build_panel(std::size_t grid)
{
    panel& p = panels_[grid];
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);

    p.toggle = new QToolButton;
    p.toggle->setObjectName(QStringLiteral("toggle%1").arg(grid + 1));
    p.toggle->setArrowType(Qt::DownArrow);
    p.toggle->setAccessibleName(QStringLiteral("%1 %2").arg(caption("collapse")).arg(grid + 1));
    connect(p.toggle, &QToolButton::clicked, this, [this, grid] { toggle(grid); });
    row->addWidget(p.toggle, 0, Qt::AlignTop);

    // The dialog owns the model. All models share names_ and job_ and differ only by grid index.
    p.model = new register_grid_model(job_, grid, names_, caption("bits"), this);
    p.view = new QTableView;
    p.view->setObjectName(QStringLiteral("grid%1").arg(grid + 1));
    p.view->setAccessibleName(qs(config_grid_title(job_, grid)));
    p.view->setModel(p.model);
    p.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.view->setSelectionMode(QAbstractItemView::SingleSelection);
    p.view->verticalHeader()->hide();
    p.view->verticalHeader()->setDefaultSectionSize(row_height);
    p.view->horizontalHeader()->setFixedHeight(header_height);
    p.view->horizontalHeader()->setStretchLastSection(true);
    p.view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    p.view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int column = 0; column < register_grid_model::column_count; ++column)
        p.view->setColumnWidth(column, column_widths[column]);
    // Fixed size with scroll bars off; toggle changes only the height.
    p.view->setFixedSize(config_grid_width, config_grid_expanded_height);
    // A click, or Enter on the current row, brings the row's picker up.
    for (const auto signal : {&QTableView::clicked, &QTableView::activated})
        connect(p.view, signal, this, [this, grid](const QModelIndex& index) { show_picker(grid, index.row()); });
    row->addWidget(p.view);
    return holder;
}

void register_editor_dialog::show_picker(std::size_t grid, int row)
{
    // Any picker already shown is removed first, so only one exists.
    hide_picker();
    panel& p = panels_[grid];
    const QModelIndex label = p.model->index(row, register_grid_model::bit_column);
    p.view->setCurrentIndex(label);
    picker_ = new QComboBox;
    picker_->setObjectName(QStringLiteral("picker"));
    picker_->setAccessibleName(caption("picker"));
    picker_->addItems({QStringLiteral("0"), QStringLiteral("1")});
    // The picker starts on the job's current bit. QComboBox emits activated only when the user
    // chooses an item, so setting the index here writes nothing.
    picker_->setCurrentIndex(config_row_bit(job_, grid, static_cast<std::size_t>(row)) ? 1 : 0);
    connect(picker_, &QComboBox::activated, this, [this, grid, row](int item) { pick(grid, row, item == 1); });
    p.view->setIndexWidget(p.model->index(row, register_grid_model::value_column), picker_);
    picker_->setFocus();
}

void register_editor_dialog::hide_picker()
{
    if (picker_ == nullptr)
        return;
    // Walks every panel, not only the one with the picker, clearing selections and removing each
    // widget placed in the value column.
    for (panel& p : panels_) {
        p.view->clearSelection();
        for (int row = 0; row < p.model->rowCount(); ++row)
            p.view->setIndexWidget(p.model->index(row, register_grid_model::value_column), nullptr);
    }
    picker_ = nullptr;
}

// If apply_change refuses the edit, the picker is set back to the bit still in the job. Either way
// the panel repaints and the protection line is updated.
void register_editor_dialog::pick(std::size_t grid, int row, bool one)
{
    if (!apply_change(services_,
                      [&](app::job_edit& j) { config_set_row_bit(j.job, grid, static_cast<std::size_t>(row), one); }))
        picker_->setCurrentIndex(config_row_bit(job_, grid, static_cast<std::size_t>(row)) ? 1 : 0);
    panels_[grid].model->refresh();
    show_protection();
}

void register_editor_dialog::default_values()
{
    // The picker is removed before the reset, so it cannot show a value the reset replaced.
    hide_picker();
    apply_change(services_, [](app::job_edit& j) { config_default_values(j.job); });
    refresh_grids();
}

// Expanding uses config_grid_expanded_height. Collapsing uses config_grid_collapsed_height plus 2.
// adjustSize then fits the dialog to the new height.
void register_editor_dialog::toggle(std::size_t grid)
{
    panel& p = panels_[grid];
    p.expanded = !p.expanded;
    p.toggle->setArrowType(p.expanded ? Qt::DownArrow : Qt::RightArrow);
    p.toggle->setAccessibleName(QStringLiteral("%1 %2").arg(caption(p.expanded ? "collapse" : "expand")).arg(grid + 1));
    hide_picker();
    p.view->setFixedHeight(p.expanded ? config_grid_expanded_height : config_grid_collapsed_height + 2);
    adjustSize();
}

void register_editor_dialog::refresh_grids()
{
    for (panel& p : panels_)
        p.model->refresh();
    show_protection();
}

void register_editor_dialog::show_protection()
{
    // Worked out from the host's device and this job block. An empty result hides the line.
    const QString words = qs(job_protection_words(services_.host.job().device, job_));
    protection_->setText(words);
    protection_->setAccessibleName(words);
    protection_->setCursorPosition(0);
    protection_->setVisible(!words.isEmpty());
}

void register_editor_dialog::mousePressEvent(QMouseEvent* event)
{
    // A press on the dialog's own area removes the picker before normal handling.
    hide_picker();
    QDialog::mousePressEvent(event);
}

void open_register_editor(window_services& services, std::string_view title)
{
    // Refused while a command holds the job block; otherwise the title goes to the constructor.
    open_feature_window<register_editor_dialog>(services, title);
}

}  // namespace vnt::ui
