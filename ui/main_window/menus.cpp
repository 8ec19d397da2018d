/*
 * Builds the main window's menu bar and toolbar, registering every menu, entry and tool button
 * with window_controls under its main_control key. All texts start empty. Tool buttons have no
 * action of their own; each one triggers the registered entry it stands for, so build_menus must
 * run before build_toolbar. follow_model then keeps the NAND, UID and offline entries in step with
 * the window model's device and connection changes.
 */
#include "ui/main_window/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <initializer_list>
#include <string>

#include "app/engine_host.h"
#include "app/models/window_model.h"
#include "core/app_dir.h"
#include "ui/main_window/window_controls.h"

namespace vnt::ui {
namespace {

// An entry and whether a separator follows it in the menu.
struct menu_entry {
    main_control key;
    bool separator_after = false;
};

// Entries become actions in list order. A separator is added right after an entry whose flag is
// set, so it falls between that entry and the next.
void fill(QMenu* menu, window_controls& controls, std::initializer_list<menu_entry> entries)
{
    for (const auto& [key, separator_after] : entries) {
        controls.add(key, menu->addAction(QString()));
        if (separator_after)
            menu->addSeparator();
    }
}

// Submenus are registered as well, so a whole menu can be reached by its key, as follow_model does
// for device_offline.
QMenu* add_menu(QMenu* menu, window_controls& controls, main_control key)
{
    controls.add(key, menu);
    return menu;
}

}  // namespace

QIcon themed(const char* name, const char* own)
{
    // The fallback picture is app_dir()/icons/<own>.svg; for example, own "media-flash" gives
    // icons/media-flash.svg.
    const auto file = app_dir() / "icons" / (std::string(own) + ".svg");
    return QIcon::fromTheme(QString::fromLatin1(name), QIcon(QString::fromStdString(file.string())));
}

void build_menus(QMenuBar& bar, window_controls& controls)
{
    using enum main_control;
    // Each top-level menu is added to the bar untitled and registered under its key.
    const auto top = [&](main_control key) { return add_menu(bar.addMenu(QString()), controls, key); };
    fill(top(file), controls,
         {{file_load, true}, {file_save, true}, {file_open_project, true}, {file_save_project, true}, {file_exit}});
    fill(top(edit), controls, {{edit_buffer}, {edit_clear_log}});
    QMenu* programmer_menu = top(programmer);
    fill(programmer_menu, controls,
         {{programmer_self_check, true}, {programmer_usb_driver}, {programmer_usb_ids, true}});
    // The programmer_use submenu comes last in the Programmer menu, after the separator that
    // follows programmer_usb_ids.
    add_menu(programmer_menu->addMenu(QString()), controls, programmer_use);

    QMenu* device_menu = top(device);
    fill(device_menu, controls,
         {{device_select, true}, {device_detect, true}, {device_config}, {device_serial_number}, {device_info, true}});
    QMenu* offline = add_menu(device_menu->addMenu(QString()), controls, device_offline);
    fill(offline, controls, {{device_offline_download}, {device_offline_view}});
    // A separator after the offline submenu has to be added by hand, since fill only marks
    // entries.
    device_menu->addSeparator();
    fill(device_menu, controls, {{device_spi_speed, true}, {device_nand}, {device_uid}});

    fill(top(operate), controls,
         {{operate_option, true},
          {operate_auto},
          {operate_mass, true},
          {operate_erase},
          {operate_blank},
          {operate_program},
          {operate_verify},
          {operate_write_config},
          {operate_write_security, true},
          {operate_read},
          {operate_read_config},
          {operate_read_security},
          {operate_read_id},
          {operate_read_pins}});
    fill(top(help), controls, {{help_content}, {help_update}, {help_about}});
    fill(top(language), controls, {{language_english}, {language_chinese}});

    // Only the two language entries are checkable, and English starts checked; nothing here makes
    // them exclusive.
    for (const main_control key : {language_english, language_chinese})
        controls.entry(key)->setCheckable(true);
    controls.entry(language_english)->setChecked(true);
    controls.entry(file_load)->setShortcut(QKeySequence::Open);
    controls.entry(file_save)->setShortcut(QKeySequence::Save);
    controls.entry(file_exit)->setShortcut(QKeySequence::Quit);
}

QToolBar* build_toolbar(QWidget* parent, window_controls& controls)
{
    struct tool {
        main_control key;
        main_control same_as;    // the menu entry it stands for
        const char* icon;        // standard icon name
        const char* own_icon;    // our picture of it
        bool drop_down = false;  // followed by an arrow without entries
    };
    using enum main_control;
    static constexpr tool tools[] = {
        {tool_load, file_load, "document-open", "document-open", true},
        {tool_save, file_save, "document-save", "document-save"},
        {tool_buffer, edit_buffer, "accessories-text-editor", "accessories-text-editor"},
        {tool_device, device_select, "drive-removable-media", "media-flash", true},
        {tool_config, device_config, "preferences-system", "preferences-system"},
        {tool_info, device_info, "dialog-information", "dialog-information"},
        {tool_option, operate_option, "preferences-other", "preferences-other"},
        {tool_help, help_about, "help-about", "help-about"},
    };
    auto* toolbar = new QToolBar(parent);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const auto& item : tools) {
        auto* button = new QToolButton(toolbar);
        button->setIcon(themed(item.icon, item.own_icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        // A drop-down button gets an empty menu, so its arrow shows but lists nothing; clicking
        // the button part still triggers the entry.
        if (item.drop_down) {
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setMenu(new QMenu(button));
        }
        // The button triggers the very entry the menu uses, so the same handlers run whether the
        // user clicks the button or picks the entry.
        QObject::connect(button, &QToolButton::clicked, controls.entry(item.same_as), &QAction::trigger);
        toolbar->addWidget(button);
        controls.add(item.key, button);
    }
    return toolbar;
}

void follow_model(app::window_model& model, window_controls& controls)
{
    model.subscribe([&model, &controls](app::window_change what) {
        // The NAND entry changes only on an applied device change, following whether that device
        // has NAND options.
        if (what == app::window_change::device && model.device().applied)
            controls.entry(main_control::device_nand)->setEnabled(model.device().nand_options);
        if (what != app::window_change::connection)
            return;
        // On every connection change, UID follows the connected state. The offline submenu's
        // visibility is set only while connected, so disconnecting leaves it as it was.
        controls.entry(main_control::device_uid)->setEnabled(model.connected());
        // Shown at start; once connected it follows the programmer's support for stand-alone data.
        if (model.connected())
            controls.entry(main_control::device_offline)->setVisible(model.host().offline_storage());
    });
}

}  // namespace vnt::ui
