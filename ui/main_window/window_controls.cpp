/*
 * Keeps one setter closure per registered control, each paired with its main_control key; apply
 * calls them in registration order with the caption for that key in the chosen language. A key may
 * have several setters, such as a label and the field it describes. Actions, menus, buttons and
 * tab pages are also indexed by key in fixed arrays, so their enabled state can be recomputed.
 * set_enabled records what a part asks for, set_locked changes the lock and recomputes every key,
 * and show_enabled combines the two.
 */
#include "ui/main_window/window_controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>

#include "ui/common/qt_text.h"

namespace vnt::ui {
namespace {

// Mnemonic markers, a Chinese caption's "(&F)" included, are not part of
// what a screen reader should say.
QString spoken(const QString& caption)
{
    // Compiled once; it drops only a trailing bracketed mnemonic such as "文件(&F)" → "文件", and the
    // following remove strips any other marker, "&Open" → "Open".
    static const QRegularExpression bracketed(QStringLiteral("\\(&.\\)$"));
    QString text = caption;
    return text.remove(bracketed).remove(QLatin1Char('&')).trimmed();
}

QKeySequence shortcut(main_control key) { return QKeySequence(qs(shortcut_of(key))); }

}  // namespace

void window_controls::add(main_control key, QAbstractButton* button)
{
    button->setObjectName(qs(name_of(key)));
    buttons_[static_cast<std::size_t>(key)] = button;
    // The shortcut is read once at registration and captured; the tooltip is set only for keys
    // that have one, e.g. "&Open" with Ctrl+O shows "Open (Ctrl+O)".
    add_setter(key, [button, keys = shortcut(key)](const QString& text) {
        button->setText(text);
        button->setAccessibleName(spoken(text));
        if (!keys.isEmpty())
            button->setToolTip(QStringLiteral("%1 (%2)").arg(spoken(text), keys.toString(QKeySequence::NativeText)));
    });
}

void window_controls::add(main_control key, QAction* action)
{
    action->setObjectName(qs(name_of(key)));
    // Storing the action lets entry() return it and lets show_enabled switch it.
    entries_[static_cast<std::size_t>(key)] = action;
    action->setShortcut(shortcut(key));
    add_setter(key, [action](const QString& text) { action->setText(text); });
}

void window_controls::add(main_control key, QLabel* label)
{
    label->setObjectName(qs(name_of(key)));
    add_setter(key, [label](const QString& text) {
        label->setText(text);
        label->setAccessibleName(spoken(text));
    });
}

void window_controls::add(main_control key, QGroupBox* box)
{
    box->setObjectName(qs(name_of(key)));
    add_setter(key, [box](const QString& text) {
        box->setTitle(text);
        box->setAccessibleName(spoken(text));
    });
}

void window_controls::add(main_control key, QMenu* menu)
{
    menu->setObjectName(qs(name_of(key)));
    // A menu is kept through its title action, so enabling the key greys the menu's entry in its
    // parent menu and entry(key) returns that action.
    entries_[static_cast<std::size_t>(key)] = menu->menuAction();
    add_setter(key, [menu](const QString& text) {
        menu->setTitle(text);
        menu->setAccessibleName(spoken(text));
    });
}

void window_controls::add_tab(main_control key, QTabWidget* tabs, int index)
{
    // The name and accessible name go on the page widget but the caption on the tab; the stored
    // index must keep pointing at this page.
    tabs->widget(index)->setObjectName(qs(name_of(key)));
    tabs_[static_cast<std::size_t>(key)] = {tabs, index};
    add_setter(key, [tabs, index](const QString& text) {
        tabs->setTabText(index, text);
        tabs->widget(index)->setAccessibleName(spoken(text));
    });
}

void window_controls::add_described(main_control key, QWidget* field)
{
    // Only the accessible name is set, never the text, because the field shows a value rather than
    // the caption.
    add_setter(key, [field](const QString& text) { field->setAccessibleName(spoken(text)); });
}

void window_controls::add_setter(main_control key, std::function<void(const QString&)> setter)
{
    setters_.emplace_back(key, std::move(setter));
}

void window_controls::apply(bool chinese) const
{
    for (const auto& [key, setter] : setters_)
        setter(qs(caption_of(key, chinese)));
}

void window_controls::set_enabled(main_control key, bool enabled)
{
    // The request is kept even while locked, so unlocking restores what the part last asked for.
    asked_enabled_[static_cast<std::size_t>(key)] = enabled;
    show_enabled(key);
}

void window_controls::set_locked(bool locked)
{
    locked_ = locked;
    for (std::size_t i = 0; i < main_control_count; ++i)
        show_enabled(static_cast<main_control>(i));
}

void window_controls::show_enabled(main_control key) const
{
    const auto i = static_cast<std::size_t>(key);
    // Keys with no entry, button or tab are left alone, so labels and group boxes never change
    // state here.
    const bool enabled = asked_enabled_[i] && works(key, locked_);
    if (entries_[i])
        entries_[i]->setEnabled(enabled);
    if (buttons_[i])
        buttons_[i]->setEnabled(enabled);
    if (const auto [tabs, index] = tabs_[i]; tabs)
        tabs->setTabEnabled(index, enabled);
}

}  // namespace vnt::ui
