/*
 * Builds the Setting page as a column of group boxes, each registered with window_controls under
 * its main_control key, and keeps it in step with the window model. Edits by the user go through
 * apply_change on the job block, and when a change is refused the widget is set back to what the
 * block holds. Model notifications choose what to redraw: a device change redraws the areas and
 * lists, a language, page or whole-window change rebuilds the speed and serial lists, a job-item
 * change re-reads two area ticks, and a connection change updates the UID box.
 */
#include "ui/main_window/setting_page.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/engine_host.h"
#include "app/models/setting_page.h"
#include "features/programming_area.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_services.h"
#include "ui/main_window/window_controls.h"

namespace vnt::ui {
namespace {

// Signals are blocked while the list is cleared and refilled, so a refresh never counts as a
// choice; a shown of -1, as when indexOf finds nothing, leaves no item selected.
void set_items(QComboBox* list, const QStringList& items, qsizetype shown)
{
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(items);
    list->setCurrentIndex(static_cast<int>(shown));
}

template <typename Items>
QStringList texts_of(const Items& items)
{
    // Converts each element with qs, in order.
    QStringList texts;
    for (const auto item : items)
        texts << qs(item);
    return texts;
}

}  // namespace

setting_page::setting_page(app::window_model& model, window_controls& controls, window_services& services)
    : model_(model), controls_(controls), services_(services)
{
    auto* column = new QVBoxLayout(this);
    QGroupBox* spi_io = add_box(main_control::setting_spi_io);
    auto* spi_io_row = new QHBoxLayout(spi_io);
    spi_io_list_ = add_list(spi_io, spi_io_row, main_control::setting_spi_io);
    auto* nand = new QPushButton(spi_io);
    controls.add(main_control::setting_nand, nand);
    // The NAND button has no handler of its own: a click triggers the device_nand menu entry.
    connect(nand, &QAbstractButton::clicked, controls.entry(main_control::device_nand), &QAction::trigger);
    spi_io_row->addWidget(nand);

    QGroupBox* area = add_box(main_control::setting_area);
    auto* area_grid = new QGridLayout(area);
    flash_area_ = add_area(area, QStringLiteral("A: Flash"), QStringLiteral("setting.area.flash"), flash_area_click);
    flash_area_->setChecked(true);
    // This connection runs after the one add_area made, so a click that clears the Flash tick is
    // followed at once by ticking it again.
    connect(flash_area_, &QAbstractButton::clicked, flash_area_, [this] { flash_area_->setChecked(true); });
    // The area names are the same in both languages.
    security_area_ = add_area(area, QStringLiteral("B: Security Register"), QStringLiteral("setting.area.security"),
                              security_area_click);
    security_size_ = new QLabel(area);
    status_area_ =
        add_area(area, QStringLiteral("C: Status Register"), QStringLiteral("setting.area.status"), status_area_click);
    // Flash spans both columns of row 0; the security area and its size label share row 1; the
    // status area and the editor opener share row 2.
    area_grid->addWidget(flash_area_, 0, 0, 1, 2);
    area_grid->addWidget(security_area_, 1, 0);
    area_grid->addWidget(security_size_, 1, 1);
    area_grid->addWidget(status_area_, 2, 0);
    auto* editor_row = new QHBoxLayout;
    editor_opener_ = add_opener(area, editor_row, main_control::device_config);
    area_grid->addLayout(editor_row, 2, 1, Qt::AlignLeft);

    QGroupBox* speed = add_box(main_control::setting_spi_speed);
    spi_speed_list_ = add_list(speed, new QHBoxLayout(speed), main_control::setting_spi_speed);

    QGroupBox* serial = add_box(main_control::setting_auto_sn);
    auto* serial_row = new QHBoxLayout(serial);
    auto_sn_list_ = add_list(serial, serial_row, main_control::setting_auto_sn);
    // The serial-number list only displays: refresh_lists selects its entry from the job block,
    // and the opener beside it triggers the device_serial_number entry.
    auto_sn_list_->setEnabled(false);
    add_opener(serial, serial_row, main_control::device_serial_number);

    QGroupBox* uid = add_box(main_control::setting_uid);
    auto* uid_row = new QHBoxLayout(uid);
    uid_list_ = add_list(uid, uid_row, main_control::setting_uid);
    // The UID list has two fixed items, added once; show_connection selects one by its text.
    uid_list_->addItems({QStringLiteral("Disable"), QStringLiteral("Enable")});
    uid_opener_ = add_opener(uid, uid_row, main_control::device_uid);

    column->addStretch();
    connect_lists();
    // Subscribing last means follow never runs before every widget exists.
    model.subscribe([this](app::window_change what) { follow(what); });
}

QGroupBox* setting_page::add_box(main_control key)
{
    auto* box = new QGroupBox(this);
    controls_.add(key, box);
    // The page's layout is the QVBoxLayout made first in the constructor, so the cast holds for
    // each box added after it.
    static_cast<QVBoxLayout*>(layout())->addWidget(box);
    return box;
}

// A list with the caption of its box as its accessible name.
QComboBox* setting_page::add_list(QGroupBox* box, QLayout* layout, main_control key)
{
    auto* list = new QComboBox(box);
    // The object name is the key's name plus ".list", which stays the same in both languages.
    list->setObjectName(qs(name_of(key)) + QStringLiteral(".list"));
    controls_.add_described(key, list);
    layout->addWidget(list);
    return list;
}

// A small button opening the dialog of a menu entry, named after the entry.
QPushButton* setting_page::add_opener(QGroupBox* box, QLayout* layout, main_control entry_key)
{
    auto* opener = new QPushButton(QStringLiteral("..."), box);
    opener->setObjectName(qs(name_of(entry_key)) + QStringLiteral(".button"));
    // The width is the advance of four dots plus 16, enough for the "..." caption.
    opener->setMaximumWidth(opener->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    controls_.add_described(entry_key, opener);
    connect(opener, &QPushButton::clicked, controls_.entry(entry_key), &QAction::trigger);
    layout->addWidget(opener);
    return opener;
}

QCheckBox* setting_page::add_area(QGroupBox* box, const QString& text, const QString& name,
                                  void (*click)(wusb_def&, bool))
{
    auto* area = new QCheckBox(text, box);
    area->setObjectName(name);
    area->setAccessibleName(text);
    // The tick has already changed when clicked fires; if apply_change refuses, the tick is put
    // back so it matches the job block.
    connect(area, &QAbstractButton::clicked, this, [this, area, click](bool ticked) {
        if (!apply_change(services_, [&](app::job_edit& j) { click(j.job, ticked); }))
            area->setChecked(!ticked);
    });
    return area;
}

void setting_page::connect_lists()
{
    connect(spi_io_list_, &QComboBox::textActivated, this, [this](const QString& item) {
        std::optional<spi_io_list> shown;
        // If apply_change refuses the edit the lambda never runs and shown stays empty, just as
        // when choose_spi_io returns nothing.
        apply_change(services_, [&](app::job_edit& j) { shown = choose_spi_io(j.job, item.toStdString()); });
        const QSignalBlocker quiet(spi_io_list_);
        if (!shown) {
            // Refused: the list shows the width the job block still holds.
            const int width = model_.host().job().job.spi_width();
            // A width of 4 shows spi_io_x4, 2 shows spi_io_x2 and any other value spi_io_x1; a
            // width of 3, for example, shows x1.
            spi_io_list_->setCurrentText(qs(width == 4 ? spi_io_x4 : width == 2 ? spi_io_x2 : spi_io_x1));
            return;
        }
        spi_io_list_->setCurrentText(qs(shown->shown));
        spi_io_list_->setEnabled(shown->enabled);
    });
    connect(spi_speed_list_, &QComboBox::textActivated, this, [this](const QString& item) {
        const bool chinese = model_.chinese_captions();
        // shown starts as the caption of the speed now in force, so a refused edit sets the list
        // back to it.
        std::string_view shown = spi_speed_items(chinese)[spi_speed_shown()];
        apply_change(services_,
                     [&](app::job_edit& j) { shown = choose_spi_speed(j.job, item.toStdString(), chinese); });
        const QSignalBlocker quiet(spi_speed_list_);
        spi_speed_list_->setCurrentText(qs(shown));
    });
}

void setting_page::follow(app::window_change what)
{
    switch (what) {
    case app::window_change::device: show_device(); break;
    // The page, language and whole-window changes all only rebuild the speed and serial lists.
    case app::window_change::setting_page: [[fallthrough]];
    case app::window_change::language: [[fallthrough]];
    case app::window_change::whole_window: refresh_lists(); break;
    case app::window_change::job_items:
        // An area counts as ticked only when its value is exactly 1; any other value clears the
        // tick.
        security_area_->setChecked(model_.host().job().job.area_secreg() == 1);
        status_area_->setChecked(model_.host().job().job.area_cfg() == 1);
        break;
    case app::window_change::connection: show_connection(); break;
    default: break;
    }
}

void setting_page::show_device()
{
    const app::device_view& view = model_.device();
    // A device view that was not applied leaves the whole page untouched, lists included.
    if (!view.applied)
        return;
    const programming_area_view& area = view.area;
    flash_area_->setText(qs(area.flash_text));
    flash_area_->setAccessibleName(qs(area.flash_text));
    security_area_->setChecked(area.security.checked);
    security_area_->setEnabled(area.security.enabled);
    security_size_->setText(qs(area.security_size_text));
    status_area_->setChecked(area.status.checked);
    status_area_->setEnabled(area.status.enabled);
    editor_opener_->setEnabled(area.editor_enabled);
    spi_io_list_->setEnabled(area.spi_lists_enabled);
    spi_speed_list_->setEnabled(area.spi_lists_enabled);
    // The SPI I/O items are refilled only when the view carries them; otherwise the list keeps its
    // items and only its enabled state changes.
    if (view.spi_io_items)
        set_items(spi_io_list_, texts_of(*view.spi_io_items),
                  spi_io_shown(model_.host().job().job, *view.spi_io_items));
    // The NAND button added in the constructor shows only when the view has NAND options.
    controls_.button(main_control::setting_nand)->setVisible(view.nand_options);
    // A device change therefore also rebuilds the speed and serial lists.
    refresh_lists();
}

void setting_page::refresh_lists()
{
    const bool chinese = model_.chinese_captions();
    set_items(spi_speed_list_, texts_of(spi_speed_items(chinese)), static_cast<qsizetype>(spi_speed_shown()));
    const QStringList serial = texts_of(auto_sn_items(chinese));
    // If the job's serial setting matches no item, indexOf gives -1 and the list shows nothing
    // selected.
    set_items(auto_sn_list_, serial, serial.indexOf(qs(auto_sn_shown(model_.host().job().job, chinese))));
}

void setting_page::show_connection()
{
    // The UID box depends on both the connection and the job block, so it is redrawn only on
    // connection changes.
    const uid_box uid = uid_box_state(model_.connected(), model_.host().job().job);
    uid_list_->setCurrentText(qs(uid.shown));
    uid_list_->setEnabled(uid.enabled);
    uid_opener_->setEnabled(uid.enabled);
}

// An unknown speed code becomes Normal in the job block when the session
// allows a change; while a command holds the block the list shows Normal.
std::size_t setting_page::spi_speed_shown()
{
    std::size_t position = 0;
    if (!model_.host().apply([&](app::job_edit& j) { position = spi_speed_position(j.job); }).done()) {
        // The fallback reads the position from a local copy of the job block, so the held block is
        // not changed.
        wusb_def shown = model_.host().job().job;
        position = spi_speed_position(shown);
    }
    return position;
}

}  // namespace vnt::ui
