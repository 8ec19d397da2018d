/*
 * Builds and runs the window that installs the udev rule for the programmer and checks whether the
 * current user can open it. An upper group holds the install button above a shared line list. A
 * lower group holds the access and guide buttons beside a guide picture. Install and access write
 * into the line list, and guide steps the picture. Installing runs the checked installer through
 * installer_, appends its output lines and final result as they arrive, and the window refuses to
 * close while it runs.
 */
#include "ui/update_dialogs/driver_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/language_switch.h"
#include "app/models/captions.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_services.h"
#include "ui/update_dialogs/guide_picture.h"
#include "ui/update_dialogs/installed_files.h"
#include "ui/update_dialogs/line_list.h"

namespace vnt::ui {
namespace {

// Tooltips for the two coloured buttons, each given in English and Chinese and read with the
// setup's language flag.
constexpr bi_text install_note{"Installs the udev rule that lets the user at this seat use the programmer.",
                               "安装 udev 规则，使当前用户可以使用编程器。"};
constexpr bi_text access_note{"Checks whether this user can open the connected programmer.",
                              "检查当前用户能否打开已连接的编程器。"};

// Built without a parent; adding the button to a layout later hands it to the dialog. The
// background is a colour name a Qt style sheet accepts, such as teal or blue.
QPushButton* coloured_button(const QString& text, const QString& background)
{
    auto* button = new QPushButton(text);
    button->setAccessibleName(text);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; padding: 8px 14px; "
                                         "border: 1px solid #333; border-radius: 3px; }")
                              .arg(background));
    return button;
}

}  // namespace

driver_dialog::driver_dialog(driver_setup setup, QWidget* parent) : QDialog(parent), setup_(std::move(setup))
{
    // Every caption comes from the driver install table in the setup's language, so the whole
    // window follows setup_.chinese.
    const auto caption = [this](std::string_view control) {
        return qs(caption_of(driver_install_captions(), control, setup_.chinese));
    };
    setWindowTitle(caption("title"));
    setAccessibleName(caption("title"));

    auto* install = coloured_button(caption("install"), QStringLiteral("teal"));
    install->setObjectName(QStringLiteral("install"));
    install->setToolTip(qs(install_note.text(setup_.chinese)));
    connect(install, &QPushButton::clicked, this, &driver_dialog::install_rule);
    // lines_ and picture_ are kept as members because the slots write to them after construction.
    // Like the other widgets, they are owned by the dialog through the layouts.
    lines_ = new line_list;
    lines_->setObjectName(QStringLiteral("messages"));
    lines_->setAccessibleName(caption("title"));
    lines_->setStyleSheet(QStringLiteral("QListWidget { background-color: rgb(192, 255, 255); }"));
    lines_->setMinimumSize(460, 120);
    auto* upper = new QGroupBox;
    auto* upper_layout = new QVBoxLayout(upper);
    upper_layout->addWidget(install);
    upper_layout->addWidget(lines_);

    auto* access = coloured_button(caption("access"), QStringLiteral("blue"));
    access->setObjectName(QStringLiteral("access"));
    access->setToolTip(qs(access_note.text(setup_.chinese)));
    connect(access, &QPushButton::clicked, this, &driver_dialog::check_access);
    auto* guide = new QPushButton(caption("guide"));
    guide->setObjectName(QStringLiteral("guide"));
    guide->setAccessibleName(caption("guide"));
    connect(guide, &QPushButton::clicked, this, &driver_dialog::next_picture);
    picture_ = new QLabel;
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setFixedSize(guide_picture_size, guide_picture_size);
    // The first guide picture is shown at once, so the label is not empty before guide is first
    // pressed.
    show_picture();
    auto* lower = new QGroupBox;
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(access);
    buttons->addWidget(guide);
    buttons->addStretch();
    auto* lower_layout = new QHBoxLayout(lower);
    lower_layout->addLayout(buttons, 1);
    lower_layout->addWidget(picture_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(upper);
    layout->addWidget(lower);
    // Tab moves down the window: install, the message list, access, then guide.
    setTabOrder(install, lines_);
    setTabOrder(lines_, access);
    setTabOrder(access, guide);
}

// Escape and the frame's close button both end here. Ignoring them while the installer runs keeps
// the window, and the lines_ that the callbacks write to, open until the run ends.
void driver_dialog::reject()
{
    if (!installer_.running()) {
        QDialog::reject();
    }
}

void driver_dialog::install_rule()
{
    // A second press during a run does nothing, so only one installer runs at a time.
    if (installer_.running()) {
        return;
    }
    // When the check reports a problem, the window shows a failed install followed by the problem
    // in the error colour, and nothing is started.
    const installer_check checked = check_installer(setup_.installer, setup_.chinese);
    if (!checked.problem.empty()) {
        lines_->add(driver_install_result(false, setup_.chinese));
        lines_->add({log_colour::ng, checked.problem});
        return;
    }
    // Each output line is added in the info colour as it comes. When the run finishes, the result
    // line is added.
    installer_.start(
        driver_install_arguments(checked.resolved), QStringLiteral("/"),
        [this](const QString& line) {
            lines_->add({log_colour::info, line.toStdString()});
        },
        [this](const privileged_result& result) {
            // Any outcome other than succeeded counts as a failure, and only then is the reason
            // shown.
            const bool installed = result.outcome == privileged_outcome::succeeded;
            lines_->add(driver_install_result(installed, setup_.chinese));
            if (!installed) {
                lines_->add({log_colour::ng, result.reason.toStdString()});
            }
        });
}

void driver_dialog::check_access()
{
    // Looks up programmer nodes under the setup's sysfs and USB device paths and adds the whole
    // report at once. It does not look at installer_, so it also works during an install.
    lines_->add_all(device_access_report(find_programmer_nodes(setup_.sysfs_devices, setup_.dev_usb), setup_.chinese));
}

void driver_dialog::next_picture()
{
    // The label's picture and its accessible name are refreshed together, so a screen reader
    // announces the step that is shown.
    guide_.next();
    show_picture();
}

void driver_dialog::show_picture()
{
    picture_->setPixmap(guide_picture(guide_.picture(), setup_.chinese));
    picture_->setAccessibleName(qs(guide_step(guide_.picture(), setup_.chinese)));
}

void open_driver_dialog(window_services& services)
{
    driver_setup setup;
    // The installer is the helper found by installed_private_program. The device paths are left as
    // driver_setup sets them.
    setup.installer = installed_private_program("install-udev-rule");
    setup.chinese = dialog_captions_chinese(app::message_language());
    driver_dialog dialog(std::move(setup), services.parent);
    // The run goes through services.asker instead of exec(), so the asker decides how the modal
    // window is shown.
    services.asker.run_modal(dialog);
}

}  // namespace vnt::ui
