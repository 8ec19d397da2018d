#include "ui/main_window/window_controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

#include "ui/common/qt_text.h"

namespace vnt::ui {
namespace {

// Mnemonic markers are not part of what a screen reader should say.
QString spoken(const QString& caption)
{
    QString text = caption;
    return text.remove(QLatin1Char('&')).trimmed();
}

}  // namespace

void window_controls::add(main_control key, QAbstractButton* button)
{
    button->setObjectName(qs(name_of(key)));
    buttons_[static_cast<std::size_t>(key)] = button;
    add_setter(key, [button](const QString& text) {
        button->setText(text);
        button->setAccessibleName(spoken(text));
    });
}

void window_controls::add(main_control key, QAction* action)
{
    action->setObjectName(qs(name_of(key)));
    entries_[static_cast<std::size_t>(key)] = action;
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
    entries_[static_cast<std::size_t>(key)] = menu->menuAction();
    add_setter(key, [menu](const QString& text) {
        menu->setTitle(text);
        menu->setAccessibleName(spoken(text));
    });
}

void window_controls::add_tab(main_control key, QTabWidget* tabs, int index)
{
    tabs->widget(index)->setObjectName(qs(name_of(key)));
    add_setter(key, [tabs, index](const QString& text) {
        tabs->setTabText(index, text);
        tabs->widget(index)->setAccessibleName(spoken(text));
    });
}

void window_controls::add_described(main_control key, QWidget* field)
{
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

}  // namespace vnt::ui
