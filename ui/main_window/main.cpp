// The programmer's window: the operator's workplace on the same engine,
// device database and settings as the command line.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <csignal>
#include <filesystem>
#include <optional>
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

const QCommandLineOption sim_option(QStringLiteral("sim"),
                                    QStringLiteral("Use the programmer simulator built with this program."));
// Kept for producing the README's pictures: the window is drawn, saved and closed.
const QCommandLineOption screenshot_option(QStringLiteral("screenshot"),
                                           QStringLiteral("Save a picture of each page in FILE, FILE-2, ... and exit."),
                                           QStringLiteral("FILE"));
const QCommandLineOption chinese_option(QStringLiteral("chinese"), QStringLiteral("With --screenshot: in Chinese."));

void describe_options(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("The VNT-561 USB chip programmer's window."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({sim_option, screenshot_option, chinese_option});
}

// --help and --version answer on the terminal and exit 0 before anything
// needs a display (--help-all, which lists the window's Qt options too, is
// answered once the application is up). Unknown options here may be Qt's
// own (-platform, -style), which the application takes and the full parse
// after it no longer sees.
void answer_help_or_version(int& argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("vnt561"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VNT_VERSION));
    QCommandLineParser parser;
    describe_options(parser);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    parser.parse(arguments);
    if (!parser.isSet(QStringLiteral("help")) && !parser.isSet(QStringLiteral("version")))
        return;
    const QCoreApplication terminal_only(argc, argv);
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    parser.showVersion();
}

}  // namespace

int main(int argc, char* argv[])
{
    // A closed standard output or error (the window started from a pipe)
    // must not end the program in the middle of an operation or a save.
    std::signal(SIGPIPE, SIG_IGN);
    answer_help_or_version(argc, argv);
    QApplication application(argc, argv);
    QCommandLineParser options;
    describe_options(options);
    options.process(application);  // a wrong option: the reason, and exit status 1
    vnt::ui::install_sound_output(application);

    // --sim: the simulated programmer instead of the USB library.
    if (options.isSet(sim_option))
        vnt::set_usb_library_path(simulator_library().string());

    std::vector<vnt::log_line> problems = vnt::init_app_dir();
    vnt::ui::qt_dialogs dialogs;
    vnt::app::window_clock clock;
    vnt::ui::main_window window(dialogs, clock, read_links(problems));
    const vnt::ui::close_on_sigterm sigterm_closes(window, [&window] { window.close_without_asking(); });
    window.start_up();
    for (const auto& line : problems)
        window.log().append_line(line);
    window.resize(1000, 680);
    window.show();
    if (options.isSet(screenshot_option)) {
        if (options.isSet(chinese_option))
            window.switch_language(true);
        return save_pages(window, options.value(screenshot_option)) ? 0 : 1;
    }
    return QApplication::exec();
}
