// The about box (`about`): the product title, a logo, the maker's name and
// two links, the maker's web site and its e-mail address, which leads to a
// web-mail page, from our settings file.
#pragma once

#include <QDialog>

#include "app/settings_file.h"

namespace vnt::ui {

class dialogs;
struct window_services;

class about_window final : public QDialog {
    Q_OBJECT
public:
    about_window(const settings_file& settings, dialogs& asker, bool chinese, QWidget* parent = nullptr);
};

// Reads the maker's texts from the settings file (a file that cannot be read
// leaves them empty) and shows the box.
void open_about(window_services& services);

}  // namespace vnt::ui
