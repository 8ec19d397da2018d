// The main window's captioned controls by key. Each control is named after
// its key (tests and screen readers find it by it) and gets its caption, and
// its accessible name, whenever the language is applied; the parts find the
// entries and buttons of other parts by key.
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

private:
    void add_setter(main_control key, std::function<void(const QString&)> setter);

    std::vector<std::pair<main_control, std::function<void(const QString&)>>> setters_;
    std::array<QAction*, main_control_count> entries_{};
    std::array<QAbstractButton*, main_control_count> buttons_{};
};

}  // namespace vnt::ui
