// The captioned controls of the main window by caption key. Each control is
// named after its key (tests and screen readers find it by it) and gets its
// caption, and its accessible name, whenever the language is applied.
#pragma once

#include <QString>
#include <functional>
#include <string_view>
#include <vector>

#include "app/models/captions.h"

class QAbstractButton;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QTabWidget;
class QWidget;

namespace vnt::ui {

class caption_registry {
public:
    explicit caption_registry(caption_table table) : table_(table) {}

    void add(std::string_view key, QAbstractButton* button);
    void add(std::string_view key, QAction* action);
    void add(std::string_view key, QLabel* label);
    void add(std::string_view key, QGroupBox* box);
    void add(std::string_view key, QMenu* menu);
    void add_tab(std::string_view key, QTabWidget* tabs, int index);
    // A field named by the caption of another control (its label).
    void add_described(std::string_view key, QWidget* field);

    void apply(bool chinese) const;

private:
    void add_setter(std::string_view key, std::function<void(const QString&)> setter);

    caption_table table_;
    std::vector<std::pair<std::string_view, std::function<void(const QString&)>>> setters_;
};

}  // namespace vnt::ui
