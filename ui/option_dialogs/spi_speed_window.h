// The SPI speed window (`spi_speed`): three speeds and the notes of the one
// chosen. A click stores its clock code in the job block and the database
// header at once; OK and Cancel only close the window.
#pragma once

#include <QDialog>

#include "app/models/option_dialogs.h"

class QButtonGroup;
class QPlainTextEdit;

namespace vnt::ui {

struct window_services;

class spi_speed_window final : public QDialog {
    Q_OBJECT
public:
    spi_speed_window(window_services& services, bool chinese);

private:
    void choose(spi_speed_button button);
    void check(spi_speed_button button);

    window_services& services_;
    bool chinese_;
    QButtonGroup* speeds_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
};

void open_spi_speed_setting(window_services& services);

}  // namespace vnt::ui
