/*
 * Shows three radio buttons, one per SPI speed, above a read-only notes box. The constructor first
 * lets the session open the speed setting on the job block and header, then checks the button
 * matching the job's clock code. A click runs choose_spi_speed_button through the session and
 * writes the returned note lines in the note's colour. A refused click re-checks the button of the
 * unchanged code.
 */
#include "ui/option_dialogs/spi_speed_window.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "app/engine_host.h"
#include "app/models/setting_page.h"
#include "ui/common/dialogs.h"
#include "ui/common/window_services.h"
#include "ui/option_dialogs/window_look.h"

namespace vnt::ui {
namespace {

// The button-group id of each radio is its enum value, which choose() casts back.
struct speed_face {
    spi_speed_button button;
    std::string_view control;
    QColor caption;
};

// The array order is the top-to-bottom order of the buttons.
const speed_face speed_faces[] = {
    {spi_speed_button::fast, "fast", Qt::darkBlue},
    {spi_speed_button::normal, "normal", Qt::darkGreen},
    {spi_speed_button::slow, "slow", Qt::darkRed},
};

// Any colour other than info and ng is shown in dark green.
QColor note_colour(log_colour colour)
{
    switch (colour) {
    case log_colour::info: return Qt::blue;
    case log_colour::ng: return Qt::red;
    default: return Qt::darkGreen;
    }
}

// The button of the job block's code, read without correcting it.
spi_speed_button button_of_current_code(const wusb_def& job)
{
    // The code's position in spi_speed_codes is taken as the button number, so the table order
    // must match the enum. A code not in the table falls back to normal; the tests use 0x1234 for
    // this.
    const auto found = std::ranges::find(spi_speed_codes, job.spi_clock());
    return found == spi_speed_codes.end() ? spi_speed_button::normal
                                          : static_cast<spi_speed_button>(found - spi_speed_codes.begin());
}

}  // namespace

spi_speed_window::spi_speed_window(window_services& services, bool chinese)
    : QDialog(services.parent), services_(services), chinese_(chinese)
{
    const auto caption = [chinese](std::string_view control) {
        return caption_in(spi_speed_captions(), control, chinese);
    };
    setWindowTitle(caption("title"));
    setAccessibleName(caption("title"));

    auto* layout = new QVBoxLayout(this);
    speeds_ = new QButtonGroup(this);
    for (const auto& face : speed_faces) {
        auto* radio = new QRadioButton(caption(face.control));
        radio->setObjectName(qs(face.control));
        radio->setAccessibleName(radio->text());
        set_text_colour(*radio, face.caption);
        speeds_->addButton(radio, static_cast<int>(face.button));
        layout->addWidget(radio);
    }

    notes_ = new QPlainTextEdit;
    notes_->setObjectName(QStringLiteral("notes"));
    notes_->setReadOnly(true);
    notes_->setAccessibleName(caption("title"));
    notes_->setMinimumSize(360, 96);
    layout->addWidget(notes_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // OK and Cancel both only accept, because a click has already stored its speed.
    for (const std::string_view control : {"ok", "cancel"}) {
        auto* button = new QPushButton(caption(control));
        button->setObjectName(qs(control));
        button->setAccessibleName(button->text());
        connect(button, &QPushButton::clicked, this, &QDialog::accept);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    // The result is not checked: when the session refuses, the window still opens, showing the
    // unchanged code.
    apply_change(services_, [](app::job_edit& j) { open_spi_speed(j.job, j.header); });
    check(button_of_current_code(services_.host.job().job));
    // Connected after the initial check; idClicked fires only on clicks anyway.
    connect(speeds_, &QButtonGroup::idClicked, this, [this](int id) { choose(static_cast<spi_speed_button>(id)); });
}

void spi_speed_window::check(spi_speed_button button)
{
    // Blocked so that checking a button from code is never taken as a user choice.
    const QSignalBlocker quiet(speeds_);
    speeds_->button(static_cast<int>(button))->setChecked(true);
}

void spi_speed_window::choose(spi_speed_button button)
{
    spi_speed_note note;
    // `note` is filled only when the session ran the change.
    if (!apply_change(services_,
                      [&](app::job_edit& j) { note = choose_spi_speed_button(j.job, j.header, button, chinese_); })) {
        check(button_of_current_code(services_.host.job().job));
        return;
    }
    notes_->clear();
    // The format is set after clear() and before appending, so every line takes the note's colour.
    QTextCharFormat format;
    format.setForeground(note_colour(note.colour));
    notes_->setCurrentCharFormat(format);
    for (const auto line : note.lines)
        notes_->appendPlainText(qs(line));
}

void open_spi_speed_setting(window_services& services)
{
    spi_speed_window window(services, chinese_windows());
    services.asker.run_modal(window);
}

}  // namespace vnt::ui
