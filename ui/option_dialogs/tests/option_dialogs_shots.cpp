// Renders the windows of this folder in both languages to PNG files for
// review, on a private copy of the data tree:
//   QT_QPA_PLATFORM=offscreen option_dialogs_shots <output folder>
#include <QApplication>
#include <QDir>
#include <QRadioButton>

#include <cstdio>
#include <filesystem>

#include "app/device_change.h"
#include "app/engine_host.h"
#include "app/models/window_model.h"
#include "app/session.h"
#include "app/settings_file.h"
#include "core/app_dir.h"
#include "core/globals.h"
#include "engine/engine_clock.h"
#include "engine/texts.h"
#include "engine/usb_send.h"
#include "ui/common/testing/scripted_dialogs.h"
#include "ui/common/testing/shots.h"
#include "ui/common/window_services.h"
#include "ui/option_dialogs/about_window.h"
#include "ui/option_dialogs/manual_window.h"
#include "ui/option_dialogs/message_boxes.h"
#include "ui/option_dialogs/offline_download_window.h"
#include "ui/option_dialogs/option_window.h"
#include "ui/option_dialogs/spi_speed_window.h"

namespace {

using namespace vnt;

// The windows as the main window opens them; each is saved while it is modal.
void shots(ui::window_services& services, ui::testing::scripted_dialogs& asker, const QDir& folder, bool chinese)
{
    const QString language = chinese ? QStringLiteral("zh") : QStringLiteral("en");
    // Arms the scripted asker's hook for the next modal window: the hook runs the optional
    // `before` step, then saves a shot named like "options_en". `name`, `language` and `before`
    // are copied; `folder` stays referenced and outlives the call.
    const auto saving = [&](const char* name, const std::function<void(QDialog&)>& before = {}) {
        asker.on_modal = [&folder, name, language, before](QDialog& window) {
            if (before)
                before(window);
            ui::testing::save_shot(window, folder, QString::fromLatin1(name) + QLatin1Char('_') + language);
        };
    };
    // Language 1 gives the Chinese windows and 0 the English ones.
    services.host.changes().switch_language(chinese ? 1 : 0);

    saving("options");
    ui::open_options(services);
    // Clicking Fast before the shot makes the notes box show text.
    saving("spi_speed", [](QDialog& window) { window.findChild<QRadioButton*>(QStringLiteral("fast"))->click(); });
    ui::open_spi_speed_setting(services);
    saving("about");
    ui::open_about(services);
    saving("manual");
    // With the desktop refusing, the manual opens in the program's own window, which is what gets
    // saved; the flag is restored right after.
    asker.open_url_result = false;  // a desktop without a handler for HTML
    ui::open_manual(asker, nullptr, app_dir(), chinese);
    asker.open_url_result = true;
    saving("offline_download");
    // With no actions, Config and Serial Num do nothing here.
    ui::open_offline_download(services, {});

    msgData_def offer;
    offer.title = pick(txt::version_title);
    // The offer's first line joins the version texts with the numbers 100 and 130.
    offer.line1 = std::string(pick(txt::version_current)) + "100" + std::string(pick(txt::version_new)) + "130";
    offer.line2 = pick(txt::version_offer);
    saving("firmware_offer");
    ui::ask_two_line(asker, nullptr, offer, chinese);
    saving("notice");
    ui::show_notice(asker, nullptr, chinese ? QStringLiteral("坏块扫描完成") : QStringLiteral("Bad block scan done"),
                    chinese);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Exit code 2 signals a missing output folder, and 1 a data tree that fails to load.
    if (argc < 2) {
        std::fprintf(stderr, "usage: option_dialogs_shots <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(QStringLiteral("."));
    // The shots run on a private copy of the test data tree, so writing settings leaves the source
    // tree unchanged.
    const ui::testing::private_data_tree data(VNT_TEST_DATA_DIR);
    const std::filesystem::path& tree = data.path();
    settings_file settings;
    settings.set(setting::maker_name_zh, "示例电子有限公司");
    settings.set(setting::maker_site, "https://www.example.com");
    settings.set(setting::mail_site, "https://mail.example.com");
    settings.set(setting::maker_mail, "sales@example.com");
    // A truthy result from save_settings or a failed set_app_dir both stop the run.
    if (save_settings(settings, tree / settings_file_relative) || !set_app_dir(tree)) {
        std::fprintf(stderr, "the data tree does not load\n");
        return 1;
    }
    {
        steady_engine_clock clock;
        closed_desk desk;
        app::engine_host host{desk, clock};
        if (!host.changes().start_up().device.applied) {
            std::fprintf(stderr, "the data tree does not load\n");
            return 1;
        }
        // With every auto step on, the erase step is present, so the erase list and ID box are
        // enabled in the shots.
        host.apply([](app::job_edit& j) { std::ranges::fill(j.job.auto_steps(), std::uint8_t{1}); });
        ui::testing::scripted_dialogs asker;
        app::window_model model{host};
        ui::window_services services{nullptr, host, asker, {}, model};
        // Each window is saved in English and then in Chinese.
        for (const bool chinese : {false, true})
            shots(services, asker, folder, chinese);
        host.close();
    }
    return 0;
}
