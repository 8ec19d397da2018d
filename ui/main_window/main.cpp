// The programmer's window: the operator's workplace on the same engine,
// device database and settings as the command line.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <csignal>
#include <filesystem>
#include <string>

#include "app/settings_file.h"
#include "app/window_clock.h"
#include "core/app_dir.h"
#include "link/usb_binding.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/main_window/close_on_sigterm.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/message_log.h"
#include "ui/option_dialogs/sound_output.h"

namespace {

vnt::ui::maker_links read_links(std::vector<vnt::log_line>& problems)
{
    std::string error;
    const auto settings = vnt::load_settings(vnt::app_dir() / vnt::settings_file_relative, error);
    if (!settings) {
        problems.push_back({vnt::log_colour::ng, error});
        return {};
    }
    using vnt::ui::qs;
    return {qs(settings->get(vnt::setting::maker_name)), qs(settings->get(vnt::setting::maker_site)),
            qs(settings->get(vnt::setting::mail_site))};
}

// The simulator library built or installed with this program.
std::filesystem::path simulator_library()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path() / VNT_SIM_FROM_PROGRAM).lexically_normal();
}

// Saves the window once per operation page: FILE, then FILE with "-2", "-3" before its suffix.
bool save_pages(QWidget& window, const QString& file)
{
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("tabControl1"));
    const QFileInfo first(file);
    bool saved = true;
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        const QString name =
            page == 0 ? file
                      : first.dir().filePath(
                            QStringLiteral("%1-%2.%3").arg(first.completeBaseName()).arg(page + 1).arg(first.suffix()));
        saved = window.grab().save(name) && saved;
    }
    return saved;
}

}  // namespace

int main(int argc, char* argv[])
{
    // A closed standard output or error (the window started from a pipe)
    // must not end the program in the middle of an operation or a save.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication application(argc, argv);
    vnt::ui::install_sound_output(application);
    // Kept for producing the README's pictures: the window is drawn, saved and closed.
    const QStringList arguments = QApplication::arguments();
    const qsizetype screenshot_at = arguments.indexOf(QStringLiteral("--screenshot"));

    // --sim: the simulated programmer instead of the USB library.
    if (arguments.contains(QStringLiteral("--sim")))
        vnt::set_usb_library_path(simulator_library().string());

    std::vector<vnt::log_line> problems = vnt::init_app_dir();
    vnt::ui::qt_dialogs dialogs;
    vnt::app::window_clock clock;
    vnt::ui::main_window window(dialogs, clock, read_links(problems));
    const vnt::ui::close_on_sigterm sigterm_closes(window);
    window.start_up();
    for (const auto& line : problems)
        window.log().append_line(line);
    window.resize(1000, 680);
    window.show();
    if (screenshot_at >= 0 && screenshot_at + 1 < arguments.size()) {
        if (arguments.contains(QStringLiteral("--chinese")))
            window.switch_language(true);
        return save_pages(window, arguments[screenshot_at + 1]) ? 0 : 1;
    }
    return QApplication::exec();
}
