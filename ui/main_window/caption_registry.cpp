/*
 * Keeps one setter per captioned control, in the order the controls are added, and apply runs them
 * all with each key's caption from the table in the chosen language. Each add names the control
 * after its key at once, so it can be found before any caption is applied. Every setter except the
 * action's also sets the accessible name without mnemonic markers. The controls are held by raw
 * pointer, so they must outlive the registry's last apply.
 */
#include "ui/main_window/caption_registry.h"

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
    // Copied because remove works in place; for example "&Read " becomes "Read".
    QString text = caption;
    return text.remove(QLatin1Char('&')).trimmed();
}

}  // namespace

void caption_registry::add(std::string_view key, QAbstractButton* button)
{
    button->setObjectName(qs(key));
    add_setter(key, [button](const QString& text) {
        button->setText(text);
        button->setAccessibleName(spoken(text));
    });
}

void caption_registry::add(std::string_view key, QAction* action)
{
    action->setObjectName(qs(key));
    add_setter(key, [action](const QString& text) { action->setText(text); });
}

void caption_registry::add(std::string_view key, QLabel* label)
{
    label->setObjectName(qs(key));
    add_setter(key, [label](const QString& text) {
        label->setText(text);
        label->setAccessibleName(spoken(text));
    });
}

void caption_registry::add(std::string_view key, QGroupBox* box)
{
    box->setObjectName(qs(key));
    add_setter(key, [box](const QString& text) {
        box->setTitle(text);
        box->setAccessibleName(spoken(text));
    });
}

void caption_registry::add(std::string_view key, QMenu* menu)
{
    menu->setObjectName(qs(key));
    add_setter(key, [menu](const QString& text) {
        menu->setTitle(text);
        menu->setAccessibleName(spoken(text));
    });
}

void caption_registry::add_tab(std::string_view key, QTabWidget* tabs, int index)
{
    tabs->widget(index)->setObjectName(qs(key));
    add_setter(key, [tabs, index](const QString& text) {
        tabs->setTabText(index, text);
        tabs->widget(index)->setAccessibleName(spoken(text));
    });
}

// Sets no object name, so the field keeps its own, and only its accessible name follows the
// label's caption.
void caption_registry::add_described(std::string_view key, QWidget* field)
{
    add_setter(key, [field](const QString& text) { field->setAccessibleName(spoken(text)); });
}

void caption_registry::add_setter(std::string_view key, std::function<void(const QString&)> setter)
{
    // Keys are kept as string_view, so the strings they point at must outlive the registry; a
    // duplicate key keeps both setters, and apply runs both.
    setters_.emplace_back(key, std::move(setter));
}

void caption_registry::apply(bool chinese) const
{
    for (const auto& [key, setter] : setters_)
        setter(qs(caption_of(table_, key, chinese)));
}

}  // namespace vnt::ui
