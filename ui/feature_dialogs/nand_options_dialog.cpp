/*
 * Builds the NAND options window in three columns: the settings, then the block area or the
 * partition table, then help tabs that start hidden. Every widget only shows the job block. Each
 * edit goes through change, which runs the edit inside apply_change and then repaints all widgets
 * with show_fields from nand_options(job_). While show_fields runs, filling_ is set, so the index
 * signals the combo boxes fire during the repaint are not taken as edits. selected_ holds the
 * clicked grid row plus one and is reset to 0 after each add, edit, delete or file load. The entry
 * and file dialogs run modally through the services' asker, and their results appear as notices.
 */
#include "ui/feature_dialogs/nand_options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/engine_host.h"
#include "app/models/feature_captions.h"
#include "app/session.h"
#include "features/partition_file.h"
#include "features/partition_table.h"
#include "files/image_rules.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_services.h"
#include "ui/feature_dialogs/feature_text.h"
#include "ui/feature_dialogs/feature_window.h"
#include "ui/feature_dialogs/partition_entry_dialog.h"
#include "ui/option_dialogs/message_boxes.h"

namespace vnt::ui {
namespace {

// Caption keys of the partition grid's headers, in column order; their count also sets the grid's
// column count.
constexpr std::string_view grid_columns[] = {"column.no", "column.start", "column.last", "column.used",
                                             "column.reserved"};
// Page size items are shown as they stand, not looked up as captions. show_fields selects one by
// matching the view's page_size_text with findText, so an item is chosen only when that text
// equals one of these strings exactly.
constexpr const char* page_sizes[] = {"2048(2KB)", "2112(2KB+64)",  "2176(2KB+128)",
                                      "4096(4KB)", "4224(4KB+128)", "4352(4KB+256)"};

// The partition file filter in the form the file dialogs take.
QStringList partition_file_filters() { return {QStringLiteral("Bin files (*.bin)"), QStringLiteral("All files (*)")}; }

// Wraps a layout in a titled group box; setLayout makes the box the owner of the layout.
QGroupBox* group(const QString& title, QLayout* content)
{
    auto* box = new QGroupBox(title);
    box->setLayout(content);
    return box;
}

}  // namespace

// Builds both columns, the help tabs and the button row, then fills every widget from the job
// block once. The Help button's object name is set again to "help", replacing the "help_open" name
// that captioned_button gave it.
nand_options_dialog::nand_options_dialog(window_services& services)
    : QDialog(services.parent), services_(services), job_(services.host.records().job), chinese_(job_.chinese())
{
    setWindowTitle(caption("title"));
    auto* columns = new QHBoxLayout;
    columns->addWidget(build_left());
    columns->addWidget(build_right());
    help_ = build_help();
    columns->addWidget(help_);

    auto* buttons = new QHBoxLayout;
    help_button_ = button("help_open", [this] { toggle_help(); });
    help_button_->setObjectName(QStringLiteral("help"));
    buttons->addWidget(help_button_);
    buttons->addStretch();
    buttons->addWidget(button("ok", [this] { accept(); }));
    buttons->addWidget(button("cancel", [this] { reject(); }));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    // Runs last because show_fields touches every widget, including edit_ and delete_ made in
    // build_partitions.
    show_fields();
}

QString nand_options_dialog::caption(std::string_view control) const
{
    return qs(caption_of(nand_options_captions(), control, chinese_));
}

// Item indices follow the order of the keys, and show_fields depends on them: mode 0 is skip and 1
// is partitions; ecc 0 is disable and 1 is enable.
QComboBox* nand_options_dialog::list(std::string_view name, std::initializer_list<std::string_view> items)
{
    auto* box = new QComboBox;
    box->setObjectName(qs(name));
    for (const std::string_view item : items)
        box->addItem(caption(item));
    return box;
}

QLineEdit* nand_options_dialog::display_box(std::string_view name)
{
    auto* box = new QLineEdit;
    box->setObjectName(qs(name));
    box->setReadOnly(true);
    return box;
}

// The check boxes that only show the job block: they follow it, not clicks.
QCheckBox* nand_options_dialog::display_check(std::string_view control)
{
    auto* box = new QCheckBox(caption(control));
    box->setObjectName(qs(control));
    box->setAccessibleName(box->text());
    box->setEnabled(false);
    return box;
}

// All buttons come from captioned_button, so none of them is the default button.
QPushButton* nand_options_dialog::button(std::string_view control, const std::function<void()>& action)
{
    return captioned_button(this, caption(control), control, action);
}

QWidget* nand_options_dialog::build_left()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    // The mode list starts disabled and show_fields never enables it. Its handler toggles the NAND
    // mode instead of setting it from the chosen index.
    mode_ = list("mode", {"mode.skip", "mode.partitions"});
    mode_->setEnabled(false);
    mode_->setAccessibleName(caption("bad_block"));
    // Qt also emits currentIndexChanged for the setCurrentIndex calls in show_fields; the filling_
    // test stops those repaints from toggling the job again.
    connect(mode_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            change([this] { toggle_nand_mode(job_); });
    });
    auto* mode_layout = new QVBoxLayout;
    mode_layout->addWidget(mode_);
    layout->addWidget(group(caption("bad_block"), mode_layout));

    page_size_ = new QComboBox;
    page_size_->setObjectName(QStringLiteral("page_size"));
    page_size_->setAccessibleName(caption("page_size"));
    for (const char* size : page_sizes)
        page_size_->addItem(QLatin1String(size));
    page_size_->setEnabled(false);
    auto* page_layout = new QVBoxLayout;
    page_layout->addWidget(page_size_);
    layout->addWidget(group(caption("page_size"), page_layout));

    // Like the mode list, a change here toggles the job's ECC setting; the index only shows the
    // current state.
    ecc_ = list("ecc", {"ecc.disable", "ecc.enable"});
    ecc_->setAccessibleName(caption("internal_ecc"));
    connect(ecc_, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            change([this] { toggle_nand_ecc(job_); });
    });
    auto* ecc_layout = new QVBoxLayout;
    ecc_layout->addWidget(ecc_);
    layout->addWidget(group(caption("internal_ecc"), ecc_layout));

    auto* marker = new QGridLayout;
    marker_location_ = display_box("marker_location");
    marker_byte_ = display_box("marker_byte");
    add_labelled(marker, 0, caption("marker_location"), marker_location_);
    add_labelled(marker, 1, caption("marker_byte"), marker_byte_);
    layout->addWidget(group(caption("marker"), marker));

    // Fixed read-outs of 512 and 2 that nothing updates. This ECC group is visible only while
    // on-chip ECC is not enabled; the fail group below takes its place when it is.
    auto* frame = new QGridLayout;
    auto* frame_size = display_box("ecc_frame");
    frame_size->setText(QStringLiteral("512"));
    auto* max_errors = display_box("max_errors");
    max_errors->setText(QStringLiteral("2"));
    add_labelled(frame, 0, caption("ecc_frame"), frame_size);
    add_labelled(frame, 1, caption("max_errors"), max_errors);
    ecc_frame_group_ = group(QStringLiteral("ECC"), frame);
    layout->addWidget(ecc_frame_group_);

    // Both fail lists are disabled; show_fields takes their indices from the view.
    auto* fail = new QGridLayout;
    verify_fail_ = list("verify_fail", {"fail.ignore", "fail.abort"});
    read_fail_ = list("read_fail", {"fail.ignore", "fail.abort"});
    verify_fail_->setEnabled(false);
    read_fail_->setEnabled(false);
    add_labelled(fail, 0, caption("verify_fail"), verify_fail_);
    add_labelled(fail, 1, caption("read_fail"), read_fail_);
    ecc_fail_group_ = group(QStringLiteral("ECC"), fail);
    layout->addWidget(ecc_fail_group_);

    auto* sizes = new QGridLayout;
    spare_ = new QLabel;
    block_ = new QLabel;
    sizes->addWidget(new QLabel(caption("spare")), 0, 0);
    sizes->addWidget(spare_, 0, 1);
    sizes->addWidget(new QLabel(caption("block")), 1, 0);
    sizes->addWidget(block_, 1, 1);
    layout->addLayout(sizes);
    layout->addStretch();
    return column;
}

// The block area and the partition table are both built here; show_fields shows exactly one of
// them, chosen by partition mode.
QWidget* nand_options_dialog::build_right()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* area = new QGridLayout;
    auto_setting_ = display_check("auto_setting");
    area->addWidget(auto_setting_, 0, 0, 1, 2);
    start_block_ = display_box("start_block");
    last_block_ = display_box("last_block");
    block_count_ = display_box("block_count");
    add_labelled(area, 1, caption("start_block"), start_block_);
    add_labelled(area, 2, caption("last_block"), last_block_);
    add_labelled(area, 3, caption("block_count"), block_count_);
    block_area_ = group(caption("block_area"), area);
    layout->addWidget(block_area_);

    partitions_ = build_partitions();
    layout->addWidget(partitions_);

    auto* other = new QGridLayout;
    erase_area_ = list("erase_area", {"erase.all", "erase.range"});
    erase_area_->setEnabled(false);
    add_labelled(other, 0, caption("erase_area"), erase_area_);
    ignore_invalid_ = display_check("ignore_invalid");
    mark_invalid_ = display_check("mark_invalid");
    check_boot_ = display_check("check_boot");
    other->addWidget(ignore_invalid_, 1, 0, 1, 2);
    other->addWidget(mark_invalid_, 2, 0, 1, 2);
    other->addWidget(check_boot_, 3, 0, 1, 2);
    auto* boot = new QGridLayout;
    boot_start_ = display_box("boot_start");
    boot_count_ = display_box("boot_count");
    add_labelled(boot, 0, caption("boot_start"), boot_start_);
    add_labelled(boot, 1, caption("boot_count"), boot_count_);
    other->addWidget(group(caption("boot_area"), boot), 4, 0, 1, 2);
    layout->addWidget(group(caption("other"), other));
    layout->addStretch();
    return column;
}

QGroupBox* nand_options_dialog::build_partitions()
{
    auto* content = new QVBoxLayout;
    // One row for each of the max_partitions slots and one column for each header key;
    // show_partitions fills every row, used or not.
    grid_ = new QTableWidget(static_cast<int>(max_partitions), static_cast<int>(std::size(grid_columns)));
    grid_->setObjectName(QStringLiteral("partitions"));
    grid_->setAccessibleName(caption("partitions"));
    QStringList headers;
    for (const std::string_view column : grid_columns)
        headers << caption(column);
    grid_->setHorizontalHeaderLabels(headers);
    grid_->verticalHeader()->hide();
    // All eight rows in sight.
    constexpr int row_height = 22;
    grid_->verticalHeader()->setDefaultSectionSize(row_height);
    // Traced with eight rows: 22 * 8 + 2 * 22 = 220 pixels. The two extra rows' worth leave room
    // for the header and the frame.
    grid_->setMinimumHeight(row_height * static_cast<int>(max_partitions) + 2 * row_height);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setColumnWidth(0, 36);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setMinimumWidth(480);
    // cellClicked passes the row and the column; only the row is used. partition_row_selection
    // decides what value selected_ keeps for it.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row) { select_row(row); });
    content->addWidget(grid_);

    auto* buttons = new QHBoxLayout;
    // Add opens the entry dialog in add mode; edit passes the current selection, and open_entry
    // returns at once if there is none.
    buttons->addWidget(button("add", [this] { open_entry(false); }));
    edit_ = button("edit", [this] { open_entry(true); });
    delete_ = button("delete", [this] { delete_entry(); });
    buttons->addWidget(edit_);
    buttons->addWidget(delete_);
    buttons->addStretch();
    buttons->addWidget(button("open", [this] { open_file(); }));
    buttons->addWidget(button("save", [this] { save_file(); }));
    content->addLayout(buttons);
    return group(caption("partitions"), content);
}

QTabWidget* nand_options_dialog::build_help()
{
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("help_pages"));
    const std::pair<std::string_view, std::string_view> shown[] = {{"help.skip", "help.skip_text"},
                                                                   {"help.other", "help.other_text"}};
    for (const auto& [title, text] : shown) {
        auto* page = new QTextBrowser;
        // Plain text in a text browser gives "&" no special meaning, so each "&&" in the caption
        // text becomes a single "&".
        page->setPlainText(caption(text).replace(QStringLiteral("&&"), QStringLiteral("&")));
        page->setAccessibleName(caption(title));
        pages->addTab(page, caption(title));
    }
    // The help tabs stay hidden until toggle_help shows them.
    pages->hide();
    return pages;
}

// The job_edit that apply_change passes is ignored, because the edit works on job_ directly. All
// widgets are repainted whether or not the edit went through, so a refused edit puts the widgets
// back to the job's state. Returns apply_change's result.
bool nand_options_dialog::change(const std::function<void()>& edit)
{
    const bool done = apply_change(services_, [&edit](app::job_edit&) { edit(); });
    show_fields();
    return done;
}

void nand_options_dialog::show_fields()
{
    filling_ = true;
    // The view is computed once, and every widget below is filled from it.
    const nand_options_view view = nand_options(job_);
    mode_->setCurrentIndex(view.partition_mode ? 1 : 0);
    block_area_->setVisible(!view.partition_mode);
    partitions_->setVisible(view.partition_mode);
    edit_->setEnabled(view.edit_delete_enabled);
    delete_->setEnabled(view.edit_delete_enabled);

    // "error : <n>" is no item of the list: it shows while none is chosen.
    page_size_->setPlaceholderText(qs(view.page_size_text));
    // findText returns -1 when the text matches no item. That clears the selection and shows the
    // placeholder, which is the same text, so an unknown size such as "error : <n>" still appears.
    page_size_->setCurrentIndex(page_size_->findText(qs(view.page_size_text)));
    marker_location_->setText(qs(view.marker_location_text));
    marker_byte_->setText(QStringLiteral("00H"));

    // With no ECC choice, the list shows the "none" caption as a placeholder at index -1 and is
    // disabled. Otherwise index 1 means enable and 0 means disable.
    if (view.ecc == nand_ecc_choice::none) {
        ecc_->setPlaceholderText(caption("ecc.none"));
        ecc_->setCurrentIndex(-1);
    } else {
        ecc_->setCurrentIndex(view.ecc == nand_ecc_choice::enable ? 1 : 0);
    }
    ecc_->setEnabled(view.ecc != nand_ecc_choice::none);
    // Exactly one ECC group is visible: the fail settings when ECC is enabled, and the fixed frame
    // read-out for disable or none.
    ecc_fail_group_->setVisible(view.ecc == nand_ecc_choice::enable);
    ecc_frame_group_->setVisible(view.ecc != nand_ecc_choice::enable);
    verify_fail_->setCurrentIndex(view.verify_ecc_fail_item);
    read_fail_->setCurrentIndex(view.read_ecc_fail_item);
    spare_->setText(qs(view.spare_text));
    block_->setText(qs(view.block_text));

    auto_setting_->setChecked(view.auto_setting);
    // The pointers point into view, which lives until the end of this function.
    const std::pair<QLineEdit*, const std::string*> area[] = {
        {start_block_, &view.start_block}, {last_block_, &view.last_block}, {block_count_, &view.block_count}};
    for (const auto& [box, text] : area) {
        box->setText(qs(*text));
        box->setEnabled(view.block_area_enabled);
    }
    erase_area_->setCurrentIndex(view.erase_area_item);
    ignore_invalid_->setChecked(view.ignore_invalid);
    mark_invalid_->setChecked(view.mark_invalid);
    check_boot_->setChecked(view.check_boot);
    boot_start_->setText(qs(view.boot_start));
    boot_count_->setText(qs(view.boot_count));
    // The grid is repainted while filling_ is still set, as part of the same pass.
    show_partitions();
    filling_ = false;
}

// Puts fresh items from partition_row_cells into every row; setItem deletes the item it replaces.
// Cells past the count that partition_row_cells returns keep their old items.
void nand_options_dialog::show_partitions()
{
    for (std::size_t row = 0; row < max_partitions; ++row) {
        const auto cells = partition_row_cells(job_, row);
        for (std::size_t column = 0; column < cells.size(); ++column)
            grid_->setItem(static_cast<int>(row), static_cast<int>(column), new QTableWidgetItem(qs(cells[column])));
    }
    // With no entry kept, the grid's highlight is cleared so the grid matches selected_.
    if (selected_ == 0)
        grid_->clearSelection();
}

void nand_options_dialog::select_row(int row)
{
    selected_ = partition_row_selection(job_, static_cast<std::size_t>(row));
}

void nand_options_dialog::open_entry(bool editing)
{
    // Editing with no entry selected closes at once.
    if (editing && selected_ == 0)
        return;
    // Passes 0 to add an entry or the selection to edit one. The entry dialog changes the job
    // itself through apply_change.
    partition_entry_dialog entry(services_, editing ? selected_ : 0);
    services_.asker.run_modal(entry);
    // The selection is dropped whatever the entry dialog did, and the whole window is repainted
    // because the partition count can change the edit and delete buttons.
    selected_ = 0;
    show_fields();
}

void nand_options_dialog::delete_entry()
{
    // change already repaints, but it does so while selected_ is still set, so the highlight
    // stays. Resetting selected_ and repainting the grid again is what clears it.
    change([this] { delete_partition(job_, selected_); });
    selected_ = 0;
    show_partitions();
}

// Shows the text in a message box in the window's language.
void nand_options_dialog::notice(const std::string& text) { show_notice(services_.asker, this, qs(text), chinese_); }

void nand_options_dialog::save_file()
{
    // With no partitions, the file dialog is skipped: save_partition_file gets an empty path and
    // its message is shown.
    if (load_partitions(job_).count == 0) {
        notice(save_partition_file(job_, {}).text);
        return;
    }
    const auto answer =
        services_.asker.ask_file(this, {true, caption("save_title"), partition_file_filters(), QString()});
    std::filesystem::path path;
    // A cancelled dialog or an empty answer leaves the path empty, and save_partition_file is
    // still called with it. A chosen path gets the bin extension through FileNameAutoAddBinHex.
    if (answer && !answer->path.isEmpty())
        path = FileNameAutoAddBinHex(name_bin, answer->path.toStdString());
    notice(save_partition_file(job_, path).text);
}

void nand_options_dialog::open_file()
{
    const auto answer =
        services_.asker.ask_file(this, {false, caption("open_title"), partition_file_filters(), QString()});
    // Cancelling the open dialog changes nothing.
    if (!answer)
        return;
    const std::filesystem::path path = answer->path.toStdString();
    std::optional<log_line> message;
    // The file is loaded through change, so the table and every field are repainted.
    // open_partition_file may return no message, and then no notice is shown.
    change([&] { message = open_partition_file(job_, path); });
    selected_ = 0;
    show_partitions();
    if (message)
        notice(message->text);
}

// Opening stores the current geometry, widens the window to nand_help_width and moves it left by
// nand_help_shift, keeping its top and height. For example, a window at x 300 opens at x 100, 1148
// wide. Closing restores the stored rectangle.
void nand_options_dialog::toggle_help()
{
    const bool opening = help_->isHidden();
    if (opening) {
        closed_geometry_ = geometry();
        help_->show();
        setGeometry(closed_geometry_.x() - nand_help_shift, closed_geometry_.y(), nand_help_width,
                    closed_geometry_.height());
    } else {
        help_->hide();
        setGeometry(closed_geometry_);
    }
    // The button caption switches between open and close, and its accessible name follows.
    help_button_->setText(caption(opening ? "help_close" : "help_open"));
    help_button_->setAccessibleName(help_button_->text());
}

// While a command holds the job block, the window is refused and the refusal goes to the log.
void open_nand_options(window_services& services) { open_feature_window<nand_options_dialog>(services); }

}  // namespace vnt::ui
