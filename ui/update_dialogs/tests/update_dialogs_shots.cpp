// Renders the software update and USB access windows in both languages to
// PNG files for review:
//   QT_QPA_PLATFORM=offscreen update_dialogs_shots <output folder>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <cstdio>

#include "ui/common/testing/scripted_dialogs.h"
#include "ui/common/testing/shots.h"
#include "ui/update_dialogs/driver_dialog.h"
#include "ui/update_dialogs/update_dialog.h"

namespace {

using namespace vnt;

using ui::testing::save_shot;

// Takes two shots of the update window: one with the placeholder address as its site, and one with
// the site cleared, which shows the window's no-site state.
void update_shots(const QDir& folder, bool chinese, const QString& language)
{
    ui::testing::scripted_dialogs asker;
    ui::update_setup setup{"https://maker.example",
                           folder.filePath(QStringLiteral("downloads")).toStdString(),
                           {},
                           {},
                           230,
                           chinese,
                           std::chrono::milliseconds(30000)};
    // The empty callback ignores any installation, although none is triggered here.
    ui::update_dialog with_site(setup, asker, [] {});
    save_shot(with_site, folder, QStringLiteral("update_") + language);
    setup.site.clear();
    ui::update_dialog without_site(setup, asker, [] {});
    save_shot(without_site, folder, QStringLiteral("update_no_site_") + language);
}

void driver_shots(const QDir& folder, bool chinese, const QString& language)
{
    // Paths that do not exist make the install button report a missing installer and the access
    // check find no programmer, so the list has lines in it before any shot is taken.
    ui::driver_dialog dialog({"/nonexistent/install-udev-rule", "/nonexistent", "/nonexistent", chinese});
    dialog.findChild<QPushButton*>(QStringLiteral("install"))->click();
    dialog.findChild<QPushButton*>(QStringLiteral("access"))->click();
    // Each shot is taken before the guide is advanced, so files 1 to picture_count show pictures 0
    // onward, and the last click wraps back to the first.
    for (int picture = 0; picture < driver_guide::picture_count; ++picture) {
        save_shot(dialog, folder, QStringLiteral("usb_install_%1_%2").arg(picture + 1).arg(language));
        dialog.findChild<QPushButton*>(QStringLiteral("guide"))->click();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: update_dialogs_shots <output folder>\n");
        // Exit code 2 marks a usage error, distinct from the 0 of a completed run.
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates the output folder and any missing parents.
    folder.mkpath(QStringLiteral("."));
    for (const bool chinese : {false, true}) {
        const QString language = chinese ? QStringLiteral("zh") : QStringLiteral("en");
        update_shots(folder, chinese, language);
        driver_shots(folder, chinese, language);
    }
    return 0;
}
