// Building the main window's controls in the order the window shows them.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/availability.h"
#include "app/unprotect_choice.h"
#include "core/app_dir.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/message_log.h"
#include "ui/main_window/startup_pictures.h"

namespace vnt::ui {
namespace {

// The background shared by every read-only value field.
const QColor value_background(192, 255, 255);

// The chip and data values: blue on light cyan.
void style_value(QLineEdit* field, const QColor& text = Qt::blue)
{
    // Read-only, so the operator cannot edit what the code fills in. Only the Base and Text
    // palette roles change; every other role keeps the style's colours.
    field->setReadOnly(true);
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base, value_background);
    colours.setColor(QPalette::Text, text);
    field->setPalette(colours);
}

// The desktop theme's icon of that standard name, else our own picture of it.
QIcon themed(const char* name, const char* own)
{
    // The fallback is the own name plus .svg in the program's icons folder; for example, own
    // "media-flash" gives icons/media-flash.svg.
    const auto file = app_dir() / "icons" / (std::string(own) + ".svg");
    return QIcon::fromTheme(QString::fromLatin1(name), QIcon(QString::fromStdString(file.string())));
}

// A submenu or entry key and what follows it in the menu.
struct menu_entry {
    std::string_view key;
    bool separator_after = false;
};

}  // namespace

QMenu* main_window::add_menu(std::string_view key)
{
    // The menu starts with empty text; captions_ fills it under key each time a language is
    // applied.
    QMenu* menu = menuBar()->addMenu(QString());
    captions_.add(key, menu);
    return menu;
}

QAction* main_window::add_entry(QMenu* menu, std::string_view key)
{
    // Each entry is registered twice: with captions_ for its text, and in entries_ under its key,
    // which is where entry() looks it up later.
    QAction* action = menu->addAction(QString());
    captions_.add(key, action);
    entries_.insert(qs(key), action);
    return action;
}

void main_window::build_menus()
{
    // Entries are added in list order, with a separator after each one flagged separator_after.
    const auto fill = [this](QMenu* menu, std::initializer_list<menu_entry> entries) {
        for (const auto& [key, separator_after] : entries) {
            add_entry(menu, key);
            if (separator_after)
                menu->addSeparator();
        }
    };
    fill(add_menu("file"), {{"file.load", true},
                            {"file.save", true},
                            {"file.open_project", true},
                            {"file.save_project", true},
                            {"file.exit"}});
    fill(add_menu("edit"), {{"edit.buffer"}, {"edit.clear_log"}});
    fill(add_menu("programmer"), {{"programmer.self_check", true}, {"programmer.usb_driver"}, {"programmer.usb_ids"}});

    QMenu* device = add_menu("device");
    fill(device, {{"device.select", true},
                  {"device.detect", true},
                  {"device.config"},
                  {"device.serial_number"},
                  {"device.info", true}});
    // Offline is a submenu rather than an action. Its menu action goes into entries_ under
    // "device.offline", so entry() finds it like any other entry.
    QMenu* offline = device->addMenu(QString());
    captions_.add("device.offline", offline);
    entries_.insert(QStringLiteral("device.offline"), offline->menuAction());
    fill(offline, {{"device.offline.download"}, {"device.offline.view"}});
    device->addSeparator();
    fill(device, {{"device.spi_speed", true}, {"device.nand"}, {"device.uid"}});

    fill(add_menu("operate"), {{"operate.option", true},
                               {"operate.auto"},
                               {"operate.mass", true},
                               {"operate.erase"},
                               {"operate.blank"},
                               {"operate.program"},
                               {"operate.verify"},
                               {"operate.write_config"},
                               {"operate.write_security", true},
                               {"operate.read"},
                               {"operate.read_config"},
                               {"operate.read_security"},
                               {"operate.read_id"},
                               {"operate.read_pins"}});
    fill(add_menu("help"), {{"help.content"}, {"help.update"}, {"help.about"}});
    fill(add_menu("language"), {{"language.english"}, {"language.chinese"}});

    // Only the two language entries are checkable, and English starts checked.
    for (const char* key : {"language.english", "language.chinese"})
        entry(key)->setCheckable(true);
    entry("language.english")->setChecked(true);
    // Standard key sequences, so each platform's usual Open, Save and Quit keys apply.
    entry("file.load")->setShortcut(QKeySequence::Open);
    entry("file.save")->setShortcut(QKeySequence::Save);
    entry("file.exit")->setShortcut(QKeySequence::Quit);
}

// build_menus must run first: every tool button is connected to an entry it already created.
void main_window::build_toolbar(QWidget* parent)
{
    struct tool {
        std::string_view key;
        std::string_view same_as;  // the menu entry it stands for
        const char* icon;          // standard icon name
        const char* own_icon;      // our picture of it
        bool drop_down = false;    // followed by an arrow without entries
    };
    // key is the button's caption key and its name in buttons_; same_as must be a key that
    // build_menus registered.
    static constexpr tool tools[] = {
        {"toolbLoad", "file.load", "document-open", "document-open", true},
        {"toolbSave", "file.save", "document-save", "document-save"},
        {"toolbBuff", "edit.buffer", "accessories-text-editor", "accessories-text-editor"},
        {"toolbDevice", "device.select", "drive-removable-media", "media-flash", true},
        {"toolbConfig", "device.config", "preferences-system", "preferences-system"},
        {"toolbInfo", "device.info", "dialog-information", "dialog-information"},
        {"toolbOption", "operate.option", "preferences-other", "preferences-other"},
        {"toolbHelp", "help.about", "help-about", "help-about"},
    };
    toolbar_ = new QToolBar(parent);
    toolbar_->setObjectName(QStringLiteral("toolbar"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const auto& item : tools) {
        auto* button = new QToolButton(toolbar_);
        button->setIcon(themed(item.icon, item.own_icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        if (item.drop_down) {
            // With MenuButtonPopup, a click on the button's main part still emits clicked and
            // triggers the entry; only the arrow opens the menu, which is left empty here.
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setMenu(new QMenu(button));
        }
        QAction* same = entry(item.same_as);
        connect(button, &QToolButton::clicked, same, &QAction::trigger);
        toolbar_->addWidget(button);
        // Registered through add_button, so captions_ sets its text and button() can find it by
        // key.
        add_button(button, item.key);
    }
}

QWidget* main_window::build_log_panel(QWidget* parent)
{
    auto* panel = new QGroupBox(parent);
    panel->setObjectName(QStringLiteral("groupBox6"));
    auto* layout = new QVBoxLayout(panel);
    // log_ is set here, and it must exist before anything appends a line.
    log_ = new message_log(panel);
    log_->setObjectName(QStringLiteral("richTextBox1"));
    log_->setAccessibleName(QStringLiteral("Messages"));
    layout->addWidget(log_);
    // The start-up animation is parented to the log's viewport, so it is drawn inside the text
    // area.
    startup_pictures_ = new startup_animation(log_->viewport());
    return panel;
}

// The label and the field take text and description from the same caption key. The field's object
// name is key plus ".value", for example chip.type.value. The buddy lets the label's mnemonic move
// focus to the field.
QLineEdit* main_window::add_field(QGridLayout* grid, int row, std::string_view caption_key, QWidget* parent)
{
    auto* label = new QLabel(parent);
    captions_.add(caption_key, label);
    auto* field = new QLineEdit(parent);
    field->setObjectName(qs(caption_key) + QStringLiteral(".value"));
    style_value(field);
    label->setBuddy(field);
    captions_.add_described(caption_key, field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return field;
}

QWidget* main_window::build_chip_panel(QWidget* parent)
{
    auto* panel = new QGroupBox(parent);
    panel->setObjectName(QStringLiteral("groupBox7"));
    auto* row = new QHBoxLayout(panel);
    auto* grid = new QGridLayout;
    // Rows 0 to 4 hold the five chip values. The grid takes the spare width with stretch 1, and
    // the picture stays at the top right.
    type_field_ = add_field(grid, 0, "chip.type", panel);
    manufacturer_field_ = add_field(grid, 1, "chip.manufacturer", panel);
    size_field_ = add_field(grid, 2, "chip.size", panel);
    adapter_field_ = add_field(grid, 3, "chip.adapter", panel);
    volt_field_ = add_field(grid, 4, "chip.volt", panel);
    row->addLayout(grid, 1);
    auto* picture = new QLabel(panel);
    picture->setPixmap(themed("media-flash", "media-flash").pixmap(48, 48));
    picture->setAccessibleName(QStringLiteral("chip"));
    row->addWidget(picture, 0, Qt::AlignTop);
    return panel;
}

QWidget* main_window::build_data_panel(QWidget* parent)
{
    auto* panel = new QGroupBox(parent);
    panel->setObjectName(QStringLiteral("groupBox8"));
    auto* grid = new QGridLayout(panel);
    data_file_field_ = add_field(grid, 0, "data.file", panel);
    file_sum_field_ = add_field(grid, 1, "data.file_sum", panel);
    buffer_sum_field_ = add_field(grid, 2, "data.buffer_sum", panel);
    // Restyled after add_field, so the buffer sum shows in a darker blue than the other values on
    // the same light cyan.
    style_value(buffer_sum_field_, QColor(0, 0, 192));
    return panel;
}

// The button counterpart of add_entry: captions_ sets the text, and buttons_ lets button() find it
// by key.
QAbstractButton* main_window::add_button(QAbstractButton* button, std::string_view key)
{
    captions_.add(key, button);
    buttons_.insert(qs(key), button);
    return button;
}

QWidget* main_window::build_manual_page()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* operations = new QGroupBox(page);
    operation_grid_ = new QGridLayout(operations);
    // All six operation buttons are created first so button() can find them. Only write_config and
    // write_security are put on row 2 here; the other four are left to
    // place_program_buttons(false).
    for (const char* key : {"manual.erase", "manual.blank", "manual.program", "manual.verify", "manual.write_config",
                            "manual.write_security"})
        add_button(new QPushButton(operations), key);
    operation_grid_->addWidget(button("manual.write_config"), 2, 0);
    operation_grid_->addWidget(button("manual.write_security"), 2, 1);
    place_program_buttons(false);

    auto* reads = new QGroupBox(page);
    auto* read_row = new QHBoxLayout(reads);
    for (const char* key : {"manual.read", "manual.read_config", "manual.read_security"})
        read_row->addWidget(add_button(new QPushButton(reads), key));
    // Their menu entries carry the function.
    button("manual.write_security")->hide();
    button("manual.read_security")->hide();

    column->addWidget(operations);
    column->addWidget(reads);
    column->addStretch();
    return page;
}

QWidget* main_window::build_auto_page()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* items = new QGroupBox(page);
    captions_.add("auto.items", items);
    auto* item_grid = new QGridLayout(items);
    // The array is sized by app::auto_item_count, so a key beyond that count would not compile.
    static constexpr std::string_view item_keys[app::auto_item_count] = {
        "auto.item.erase",  "auto.item.blank",        "auto.item.program",
        "auto.item.verify", "auto.item.write_config", "auto.item.security"};
    // Items go two per row: item i lands in row i/2, its number label in column (i%2)*2 and the
    // box beside it. For example, i = 3 gives row 1, columns 2 and 3, labelled "4".
    for (int i = 0; i < static_cast<int>(app::auto_item_count); ++i) {
        auto* number = new QLabel(QString::number(i + 1), items);
        auto* box = new QCheckBox(items);
        // The check boxes go through add_button, so button() finds each item and captions_ sets
        // its text.
        add_button(box, item_keys[i]);
        number->setBuddy(box);
        item_grid->addWidget(number, i / 2, (i % 2) * 2);
        item_grid->addWidget(box, i / 2, (i % 2) * 2 + 1);
    }

    auto* runs = new QGroupBox(page);
    auto* run_row = new QHBoxLayout(runs);
    run_row->addWidget(add_button(new QPushButton(runs), "auto.start"));
    run_row->addWidget(add_button(new QPushButton(runs), "auto.mass"));

    auto* counters = new QGridLayout;
    const auto add_counter = [&](int row, std::string_view key) {
        auto* label = new QLabel(page);
        captions_.add(key, label);
        // Counters start at five zeros and are read-only. The window is installed as their event
        // filter, so it sees their events first.
        auto* counter = new QLineEdit(QStringLiteral("00000"), page);
        counter->setObjectName(qs(key) + QStringLiteral(".value"));
        counter->setReadOnly(true);
        counter->setAlignment(Qt::AlignRight);
        counter->installEventFilter(this);
        label->setBuddy(counter);
        captions_.add_described(key, counter);
        counters->addWidget(label, row, 0);
        counters->addWidget(counter, row, 1);
        return counter;
    };
    success_counter_ = add_counter(0, "auto.success");
    fail_counter_ = add_counter(1, "auto.fail");

    // Host-only: kept in the settings file, never in the job.
    auto* unprotect = add_button(new QCheckBox(page), "auto.unprotect");
    // The box starts from the stored setting, and each click stores the new state at once. A
    // non-empty text returned by the store is logged as an NG line.
    unprotect->setChecked(app::unprotect_without_asking());
    connect(unprotect, &QAbstractButton::clicked, this, [this](bool ticked) {
        if (const auto why = app::keep_unprotect_without_asking(ticked); !why.empty())
            log_->append_line({log_colour::ng, why});
    });

    column->addWidget(items);
    column->addWidget(runs);
    column->addWidget(unprotect);
    column->addLayout(counters);
    column->addStretch();
    return page;
}

QWidget* main_window::build_setting_page()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    const auto add_box = [&](std::string_view key) {
        auto* box = new QGroupBox(page);
        captions_.add(key, box);
        column->addWidget(box);
        return box;
    };
    // A list with the caption of its box as its accessible name.
    const auto add_list = [&](QGroupBox* box, QLayout* layout, std::string_view key) {
        auto* list = new QComboBox(box);
        list->setObjectName(qs(key) + QStringLiteral(".list"));
        captions_.add_described(key, list);
        layout->addWidget(list);
        return list;
    };
    // A small button opening the dialog of a menu entry, named after the entry.
    const auto add_opener = [&](QGroupBox* box, QLayout* layout, std::string_view entry_key) {
        auto* opener = new QPushButton(QStringLiteral("..."), box);
        opener->setObjectName(qs(entry_key) + QStringLiteral(".button"));
        // Four dots' width plus 16 pixels keeps the "..." button narrow.
        opener->setMaximumWidth(opener->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
        captions_.add_described(entry_key, opener);
        // The opener only triggers the menu entry, so entry_key must name an entry already built
        // by build_menus.
        connect(opener, &QPushButton::clicked, entry(entry_key), &QAction::trigger);
        layout->addWidget(opener);
        return opener;
    };

    QGroupBox* spi_io = add_box("setting.spi_io");
    auto* spi_io_row = new QHBoxLayout(spi_io);
    spi_io_list_ = add_list(spi_io, spi_io_row, "setting.spi_io");
    auto* nand = add_button(new QPushButton(spi_io), "setting.nand");
    // The NAND button triggers the device.nand menu entry rather than opening anything itself.
    connect(nand, &QAbstractButton::clicked, entry("device.nand"), &QAction::trigger);
    spi_io_row->addWidget(nand);

    QGroupBox* area = add_box("setting.area");
    auto* area_grid = new QGridLayout(area);
    flash_area_ = new QLabel(area);
    flash_area_->setObjectName(QStringLiteral("setting.area.flash"));
    // The area names are the same in both languages.
    const auto add_area = [area](const QString& text, const QString& name) {
        auto* box = new QCheckBox(text, area);
        box->setObjectName(name);
        // Set directly because captions_ does not track these boxes.
        box->setAccessibleName(text);
        return box;
    };
    security_area_ = add_area(QStringLiteral("B: Security Register"), QStringLiteral("setting.area.security"));
    security_size_ = new QLabel(area);
    status_area_ = add_area(QStringLiteral("C: Status Register"), QStringLiteral("setting.area.status"));
    // The flash label spans both columns of row 0. The security box and its size label share row
    // 1. The status box and the config opener share row 2.
    area_grid->addWidget(flash_area_, 0, 0, 1, 2);
    area_grid->addWidget(security_area_, 1, 0);
    area_grid->addWidget(security_size_, 1, 1);
    area_grid->addWidget(status_area_, 2, 0);
    auto* editor_row = new QHBoxLayout;
    add_opener(area, editor_row, "device.config");
    area_grid->addLayout(editor_row, 2, 1, Qt::AlignLeft);

    QGroupBox* speed = add_box("setting.spi_speed");
    spi_speed_list_ = add_list(speed, new QHBoxLayout(speed), "setting.spi_speed");

    QGroupBox* serial = add_box("setting.auto_sn");
    auto* serial_row = new QHBoxLayout(serial);
    auto_sn_list_ = add_list(serial, serial_row, "setting.auto_sn");
    auto_sn_list_->setEnabled(false);
    add_opener(serial, serial_row, "device.serial_number");

    QGroupBox* uid = add_box("setting.uid");
    auto* uid_row = new QHBoxLayout(uid);
    uid_list_ = add_list(uid, uid_row, "setting.uid");
    // Disable is item 0 and Enable item 1.
    uid_list_->addItems({QStringLiteral("Disable"), QStringLiteral("Enable")});
    add_opener(uid, uid_row, "device.uid");

    column->addStretch();
    return page;
}

QWidget* main_window::build_operation_panel(QWidget* parent)
{
    auto* panel = new QGroupBox(parent);
    panel->setObjectName(QStringLiteral("groupBox1"));
    auto* layout = new QVBoxLayout(panel);
    auto* tabs = new QTabWidget(panel);
    tabs->setObjectName(QStringLiteral("tabControl1"));
    tabs->addTab(build_manual_page(), QString());
    tabs->addTab(build_auto_page(), QString());
    tabs->addTab(build_setting_page(), QString());
    // Tab indices 0, 1 and 2 follow the addTab order above: manual, auto, setting.
    captions_.add_tab("tab.manual", tabs, 0);
    captions_.add_tab("tab.auto", tabs, 1);
    captions_.add_tab("tab.setting", tabs, 2);
    layout->addWidget(tabs);
    return panel;
}

void main_window::build_status_bar()
{
    const auto add_link = [this](const QString& text, const QString& address) {
        // Address and text are HTML-escaped before going into the anchor, so characters such as <
        // or & from the settings show as themselves.
        auto* link = new QLabel(
            QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text.toHtmlEscaped()), statusBar());
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        link->setAccessibleName(text);
        // An address left empty in the settings opens nothing.
        connect(link, &QLabel::linkActivated, this, [this](const QString& target) {
            if (!target.isEmpty())
                dialogs_.open_url(QUrl(target));
        });
        statusBar()->addWidget(link);
        return link;
    };
    // The maker's name is shown as given. The mail text is looked up once here and never
    // registered with captions_, so neither follows a later language switch.
    maker_link_ = add_link(links_.name, links_.site);
    maker_link_->setObjectName(QStringLiteral("status.maker"));
    mail_link_ = add_link(qs(caption_of(main_window_captions(), "status.mail", false)), links_.mail);
    mail_link_->setObjectName(QStringLiteral("status.mail"));

    progress_ = new QProgressBar(statusBar());
    progress_->setObjectName(QStringLiteral("status.progress"));
    // The bar runs from 0 to 100 and takes the status bar's spare width with stretch 1.
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setAccessibleName(QStringLiteral("Progress"));
    statusBar()->addWidget(progress_, 1);

    // Both connection labels get their texts from captions_, so they follow language switches.
    no_device_ = new QLabel(statusBar());
    captions_.add("status.no_device", no_device_);
    connected_ = new QLabel(statusBar());
    captions_.add("status.connected", connected_);
    statusBar()->addWidget(no_device_);
    statusBar()->addWidget(connected_);
}

}  // namespace vnt::ui
