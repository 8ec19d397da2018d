// The main window's captioned controls by key. Each control is named after
// its key (tests and screen readers find it by it) and gets its caption, and
// its accessible name, whenever the language is applied; an entry gets its
// shortcut and a button shows that of the entry it stands for. The parts find
// the entries and buttons of other parts by key.
//
// Whether an entry, button or page works is decided here in one place: what
// its part asks for (set_enabled) and what the production lock lets work
// (lock_rule_of).
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "app/models/main_window_controls.h"

class QAbstractButton;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QTabWidget;
class QWidget;

namespace vnt::ui {

class window_controls {
public:
    void add(main_control key, QAbstractButton* button);
    void add(main_control key, QAction* action);
    void add(main_control key, QLabel* label);
    void add(main_control key, QGroupBox* box);
    void add(main_control key, QMenu* menu);
    void add_tab(main_control key, QTabWidget* tabs, int index);
    // A field named by the caption of another control (its label).
    void add_described(main_control key, QWidget* field);

    // Null when the key is not of that kind of control.
    QAction* entry(main_control key) const { return entries_[static_cast<std::size_t>(key)]; }
    QAbstractButton* button(main_control key) const { return buttons_[static_cast<std::size_t>(key)]; }

    void apply(bool chinese) const;

    // What the part of the control asks for; the lock may still keep it off.
    void set_enabled(main_control key, bool enabled);
    void set_locked(bool locked);

private:
    void add_setter(main_control key, std::function<void(const QString&)> setter);
    void show_enabled(main_control key) const;

    std::vector<std::pair<main_control, std::function<void(const QString&)>>> setters_;
    std::array<QAction*, main_control_count> entries_{};
    std::array<QAbstractButton*, main_control_count> buttons_{};
    std::array<std::pair<QTabWidget*, int>, main_control_count> tabs_{};
    std::array<bool, main_control_count> asked_enabled_ = all_enabled();
    bool locked_ = false;

    static constexpr std::array<bool, main_control_count> all_enabled()
    {
        std::array<bool, main_control_count> on{};
        on.fill(true);
        return on;
    }
};

}  // namespace vnt::ui
