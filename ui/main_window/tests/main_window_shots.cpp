// Renders the main window's own pictures for review: the three start-up
// pictures, as they cover the message log, the window with each state of
// the Data File field, the File and Operate menus with their shortcuts, the
// password window and the window locked for production, in both languages,
// on a private copy of the data tree:
//   QT_QPA_PLATFORM=offscreen main_window_shots <output folder>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTabWidget>
#include <cstdio>
#include <functional>
#include <utility>

#include "app/image_origin.h"
#include "core/app_dir.h"
#include "engine/engine_clock.h"
#include "link/usb_binding.h"
#include "ui/common/testing/scripted_dialogs.h"
#include "ui/common/testing/shots.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/password_dialog.h"
#include "ui/main_window/startup_pictures.h"

namespace {

using namespace vnt;

bool startup_shots(const QDir& out)
{
    bool saved = true;
    for (int step = 1; step <= 3; ++step)
        saved =
            ui::startup_picture(step, QSize(640, 360)).save(out.filePath(QStringLiteral("startup_%1.png").arg(step))) &&
            saved;
    return saved;
}

void data_file_shots(const QDir& out, const std::filesystem::path& tree)
{
    const std::string image = (tree / "images" / "boot.bin").string();
    const std::pair<const char*, std::function<void()>> states[] = {
        {"blank", [] { app::note_buffer_blanked(); }},
        {"file", [&] { app::note_file_loaded(image, "0012 3456H"); }},
        {"file_edited", [] { app::note_buffer_edited(); }},
        {"chip", [] { app::note_chip_read(); }},
        {"chip_edited", [] { app::note_buffer_edited(); }},
        {"edits",
         [] {
             app::note_buffer_blanked();
             app::note_buffer_edited();
         }},
    };
    steady_engine_clock clock;
    ui::testing::scripted_dialogs asker;
    ui::main_window window(asker, clock, {});
    window.resize(1000, 700);
    window.start_up();
    for (const bool chinese : {false, true}) {
        window.switch_language(chinese);
        for (const auto& [name, make] : states) {
            make();
            window.model().changed(app::window_change::data_fields);
            ui::testing::save_shot(
                window, out,
                QStringLiteral("data_file_%1_%2")
                    .arg(QLatin1String(name), chinese ? QStringLiteral("zh") : QStringLiteral("en")));
        }
        window.findChild<QTabWidget*>(QStringLiteral("tabControl1"))->setCurrentIndex(1);
        ui::testing::save_shot(window, out,
                               QStringLiteral("auto_page_") + (chinese ? QStringLiteral("zh") : QStringLiteral("en")));
        window.findChild<QTabWidget*>(QStringLiteral("tabControl1"))->setCurrentIndex(0);
    }
}

QString language_suffix(bool chinese) { return chinese ? QStringLiteral("zh") : QStringLiteral("en"); }

void menu_shots(ui::main_window& window, const QDir& out, bool chinese)
{
    for (const char* name : {"file", "operate"}) {
        auto* menu = window.findChild<QMenu*>(QString::fromLatin1(name));
        menu->adjustSize();
        ui::testing::save_shot(*menu, out,
                               QStringLiteral("menu_%1_%2").arg(QLatin1String(name), language_suffix(chinese)));
    }
}

// The password window, then the window locked on a loaded image.
void lock_shots(const QDir& out, const std::filesystem::path& tree)
{
    steady_engine_clock clock;
    ui::testing::scripted_dialogs asker;
    ui::main_window window(asker, clock, {});
    window.resize(1000, 700);
    window.start_up();
    app::note_file_loaded((tree / "images" / "boot.bin").string(), "0012 3456H");
    for (const bool chinese : {false, true}) {
        window.switch_language(chinese);
        ui::password_dialog lock(&window, ui::password_purpose::lock, chinese);
        ui::testing::save_shot(lock, out, QStringLiteral("password_lock_") + language_suffix(chinese));
        ui::password_dialog unlock(&window, ui::password_purpose::unlock, chinese);
        ui::testing::save_shot(unlock, out, QStringLiteral("password_unlock_") + language_suffix(chinese));
        menu_shots(window, out, chinese);
    }
    if (!window.model().lock().lock("shots", "shots").done) {
        std::fprintf(stderr, "the window does not lock\n");
        return;
    }
    window.model().changed(app::window_change::lock);
    for (const bool chinese : {false, true}) {
        window.switch_language(chinese);
        ui::testing::save_shot(window, out, QStringLiteral("locked_") + language_suffix(chinese));
    }
    window.model().lock().unlock("shots");
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: main_window_shots <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("."));
    const ui::testing::private_data_tree tree(VNT_TEST_DATA_DIR);
    if (!set_app_dir(tree.path())) {
        std::fprintf(stderr, "the data tree does not load\n");
        return 1;
    }
    qputenv("VNT561_APP_DIR", QByteArray::fromStdString(tree.path().string()));
    set_usb_library_path(VNT561SIM_PATH);
    data_file_shots(out, tree.path());
    lock_shots(out, tree.path());
    return startup_shots(out) ? 0 : 1;
}
