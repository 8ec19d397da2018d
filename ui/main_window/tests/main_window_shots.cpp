// Renders the main window's own pictures for review: the three start-up
// pictures, as they cover the message log, the window with each state of
// the Data File field, the Auto page with its result panel and prompts,
// the File and Operate menus with their shortcuts, the password window and
// the window locked for production, in both languages, and the window
// connected to the second of three simulated programmers with its
// Programmer menu, on a private copy of the data tree:
//   QT_QPA_PLATFORM=offscreen main_window_shots <output folder>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QTabWidget>
#include <QThread>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "app/image_origin.h"
#include "app/models/mass_production.h"
#include "app/models/result_panel.h"
#include "app/models/window_model.h"
#include "app/simulator_control.h"
#include "core/app_dir.h"
#include "engine/engine_clock.h"
#include "link/usb_binding.h"
#include "ui/common/testing/scripted_dialogs.h"
#include "ui/common/testing/shots.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/message_log.h"
#include "ui/main_window/password_dialog.h"
#include "ui/main_window/result_display.h"
#include "ui/main_window/startup_pictures.h"

namespace {

using namespace vnt;

// Saves startup_1.png to startup_3.png at 640x360. Putting `&& saved` last means every step is
// still saved after an earlier failure, and the result is false if any save failed.
bool startup_shots(const QDir& out)
{
    bool saved = true;
    for (int step = 1; step <= 3; ++step)
        saved =
            ui::startup_picture(step, QSize(640, 360)).save(out.filePath(QStringLiteral("startup_%1.png").arg(step))) &&
            saved;
    return saved;
}

// The Auto page during mass production: the result panel of the last chip
// beside a prompt of the next, as the application layer words them.
void auto_page_result_shots(ui::main_window& window, const QDir& out, bool chinese)
{
    // Each state holds the finished chip's result code and reason lines for the result panel, the
    // socket answer for the next chip and the programmer's inputs for the prompt.
    const struct {
        const char* name;
        std::uint32_t result;
        std::vector<std::string> reasons;
        mass_query next_chip;
        mass_inputs programmer;
    } states[] = {
        {"pass", 0, {}, {.programmer_idle = true, .socket = {socket_state::empty, {}}}, {.connected = true}},
        {"fail_open_pins",
         4,
         {"Verify Fail!", "A:00000010 B:5A S:5B"},
         {.programmer_idle = true, .socket = {socket_state::open_pins, "3, 7"}},
         {.connected = true}},
        {"fail_unplugged", 1, {"Program Fail!", "Programmer Unplugged!"}, {}, {.connected = false}},
    };
    auto* result = window.findChild<ui::result_display*>(QStringLiteral("auto.result"));
    for (const auto& state : states) {
        result_panel panel;
        panel.run_ended(state.result, state.reasons);
        result->show_result(panel.view(chinese));
        mass_production mass;
        mass.toggle(chinese);
        mass_inputs programmer = state.programmer;
        programmer.chinese = chinese;
        // Without a connection there is no socket answer, so the prompt comes from without_query
        // and the state's next_chip is not read.
        const mass_actions prompt =
            programmer.connected ? mass.after_query(state.next_chip, programmer) : mass.without_query(programmer);
        // The log is emptied first so the shot shows only this state's prompt lines.
        window.log().clear();
        for (const auto& line : prompt.lines)
            window.log().append_line(line);
        ui::testing::save_shot(
            window, out,
            QStringLiteral("auto_%1_%2")
                .arg(QLatin1String(state.name), chinese ? QStringLiteral("zh") : QStringLiteral("en")));
    }
    // An empty view clears the panel, so shots taken after this one do not carry the last state's
    // result.
    result->show_result({});
}

void data_file_shots(const QDir& out, const std::filesystem::path& tree)
{
    const std::string image = (tree / "images" / "boot.bin").string();
    // The states run in this order and build on each other: "file_edited" edits the file loaded
    // just before it, and "chip_edited" edits the chip read just before it.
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
            // The change is announced after each note so the Data File field shows it before the
            // shot is taken.
            window.model().changed(app::window_change::data_fields);
            ui::testing::save_shot(
                window, out,
                QStringLiteral("data_file_%1_%2")
                    .arg(QLatin1String(name), chinese ? QStringLiteral("zh") : QStringLiteral("en")));
        }
        auto* pages = window.findChild<QTabWidget*>(QStringLiteral("tabControl1"));
        // Page 1 is the Auto page and page 2 the Setting page, each saved with the language
        // suffix.
        for (const auto& [index, name] : {std::pair{1, "auto_page_"}, std::pair{2, "setting_page_"}}) {
            pages->setCurrentIndex(index);
            ui::testing::save_shot(window, out,
                                   QLatin1String(name) + (chinese ? QStringLiteral("zh") : QStringLiteral("en")));
        }
        // The result shots need the Auto page. Going back to page 0 afterwards lets the next
        // language start on the first page.
        pages->setCurrentIndex(1);
        auto_page_result_shots(window, out, chinese);
        pages->setCurrentIndex(0);
    }
}

QString language_suffix(bool chinese) { return chinese ? QStringLiteral("zh") : QStringLiteral("en"); }

void menu_shots(ui::main_window& window, const QDir& out, bool chinese)
{
    for (const char* name : {"file", "operate"}) {
        // The menus are found by object name and are not shown. adjustSize gives them their full
        // size before the grab.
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
        // The password windows are built but not run; each is captured as it is laid out after
        // construction.
        ui::password_dialog lock(&window, ui::password_purpose::lock, chinese);
        ui::testing::save_shot(lock, out, QStringLiteral("password_lock_") + language_suffix(chinese));
        ui::password_dialog unlock(&window, ui::password_purpose::unlock, chinese);
        ui::testing::save_shot(unlock, out, QStringLiteral("password_unlock_") + language_suffix(chinese));
        menu_shots(window, out, chinese);
    }
    // Locks with the password "shots". If that fails, the message is printed and no locked shots
    // are taken.
    if (!window.model().lock().lock("shots", "shots").done) {
        std::fprintf(stderr, "the window does not lock\n");
        return;
    }
    // Announcing the lock change makes the window redraw in its locked state before the shots.
    window.model().changed(app::window_change::lock);
    for (const bool chinese : {false, true}) {
        window.switch_language(chinese);
        ui::testing::save_shot(window, out, QStringLiteral("locked_") + language_suffix(chinese));
    }
    // Lifts the lock with the same password, so the window is left unlocked.
    window.model().lock().unlock("shots");
}

// Runs the window's passes until `done` or ten seconds.
bool wait_until(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    // Between checks it processes events, so queued signals and the window's timers run, then
    // sleeps 5 ms.
    while (!done() && waited.elapsed() < 10000) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    // A final check lets a condition reached right at the ten-second limit still count.
    return done();
}

// The status bar with the programmer's ID, the Programmer menu and its Use
// Programmer list, the window moved to the second programmer.
bool programmer_shots(const QDir& out)
{
    // Three simulated programmers are configured before the window starts, so it sees all of them
    // from the first look at the bus.
    const auto simulator = app::simulator_control::of_library(VNT561SIM_PATH);
    if (!simulator || !simulator->configure("programmers", "3"))
        return false;
    steady_engine_clock clock;
    ui::testing::scripted_dialogs asker;
    ui::main_window window(asker, clock, {});
    window.resize(1000, 700);
    window.start_up();
    window.show();
    app::window_model& model = window.model();
    auto* use = window.findChild<QMenu*>(QStringLiteral("programmer.use"));
    // The window first takes the programmer at "1-1.1"; everything after this depends on it being
    // connected.
    if (!wait_until([&] { return model.programmers().current() == "1-1.1"; }))
        return false;
    // Emitting aboutToShow makes the menu fill its list. The entries arrive later, so the code
    // waits until all three are there.
    emit use->aboutToShow();
    if (!wait_until([&] { return use->actions().size() == 3; }))
        return false;
    // The second entry moves the window to the programmer at "1-1.2", which is then awaited.
    use->actions().at(1)->trigger();
    if (!wait_until([&] { return model.programmers().current() == "1-1.2"; }))
        return false;
    for (const bool chinese : {false, true}) {
        window.switch_language(chinese);
        const QString language = chinese ? QStringLiteral("zh") : QStringLiteral("en");
        ui::testing::save_shot(window, out, QStringLiteral("programmer_status_") + language);
        emit use->aboutToShow();
        // The list is refilled for each language so the entries carry its captions; the result of
        // this wait is not checked.
        wait_until([&] { return use->actions().size() == 3; });
        for (auto* menu : {window.findChild<QMenu*>(QStringLiteral("programmer")), use}) {
            menu->adjustSize();
            // Each file is named after the menu's object name and the language suffix, for example
            // programmer_menu_en.png.
            if (!menu->grab().save(out.filePath(QStringLiteral("%1_menu_%2.png").arg(menu->objectName(), language))))
                return false;
        }
    }
    return true;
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
    // A private copy of the test data tree keeps the shots' edits, such as the lock, away from the
    // source tree.
    const ui::testing::private_data_tree tree(VNT_TEST_DATA_DIR);
    if (!set_app_dir(tree.path())) {
        std::fprintf(stderr, "the data tree does not load\n");
        return 1;
    }
    // The same folder is also exported in the environment as VNT561_APP_DIR.
    qputenv("VNT561_APP_DIR", QByteArray::fromStdString(tree.path().string()));
    // The USB binding loads the simulator library instead of a real driver.
    set_usb_library_path(VNT561SIM_PATH);
    data_file_shots(out, tree.path());
    lock_shots(out, tree.path());
    // Every group of shots runs even if an earlier one fails. The exit code is 0 only when the
    // start-up pictures and the programmer shots both succeeded; the data file and lock shots do
    // not affect it.
    const bool programmers = programmer_shots(out);
    return startup_shots(out) && programmers ? 0 : 1;
}
