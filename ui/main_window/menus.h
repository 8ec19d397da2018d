// The menu bar and the toolbar of the main window, built from the key list.
#pragma once

#include <QIcon>

class QMenuBar;
class QToolBar;
class QWidget;

namespace vnt::app {
class window_model;
}

namespace vnt::ui {

class window_controls;

// The desktop theme's icon of that standard name, else our own picture of it.
QIcon themed(const char* name, const char* own);

// Also F10, which opens the first menu.
void build_menus(QMenuBar& bar, window_controls& controls);
// Each toolbar button triggers the menu entry it stands for.
QToolBar* build_toolbar(QWidget* parent, window_controls& controls);

// The entries that follow the chip (NAND options) and the connection (UID,
// offline data).
void follow_model(app::window_model& model, window_controls& controls);

}  // namespace vnt::ui
