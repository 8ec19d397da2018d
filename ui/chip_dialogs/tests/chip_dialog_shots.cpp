// Renders the chip dialogs in both languages to PNG files for review, on a
// private copy of the data tree:
//   QT_QPA_PLATFORM=offscreen chip_dialog_shots <output folder>
// (QT_SCALE_FACTOR=2 shows the high-DPI rendering)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <filesystem>

#include "app/device_catalog.h"
#include "app/device_change.h"
#include "app/engine_host.h"
#include "app/models/window_model.h"
#include "app/session.h"
#include "app/unprotect_choice.h"
#include "core/app_dir.h"
#include "core/globals.h"
#include "engine/engine_state.h"
#include "engine/usb_send.h"
#include "link/usb_binding.h"
#include "ui/chip_dialogs/chip_detection_dialog.h"
#include "ui/chip_dialogs/info_dialog.h"
#include "ui/chip_dialogs/pins_dialog.h"
#include "ui/chip_dialogs/read_id_dialog.h"
#include "ui/chip_dialogs/select_device_dialog.h"
#include "ui/common/dialogs.h"
#include "ui/common/qt_text.h"
#include "ui/common/testing/shots.h"
#include "ui/common/window_services.h"

namespace {

using namespace vnt;

using ui::testing::save_shot;

// Takes one shot as the window opens. It then pastes a search as one edit and takes another shot.
void select_device_shots(const QDir& folder, bool chinese, const QString& language)
{
    steady_engine_clock clock;
    ui::select_device_dialog dialog(clock, chinese);
    save_shot(dialog, folder, QStringLiteral("select_device_open_") + language);
    auto* search = dialog.findChild<QLineEdit*>(QStringLiteral("search"));
    search->selectAll();
    search->insert(QStringLiteral("25q64"));
    // Pumps events for 300 ms of the steady clock, so the window's timer-driven fill has run
    // before the second shot.
    const auto until = clock.now_ms() + 300;
    while (clock.now_ms() < until) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    save_shot(dialog, folder, QStringLiteral("select_device_search_") + language);
}

void info_shots(const QDir& folder, bool chinese, const QString& language)
{
    // Each chip is paired with the name its shot file gets. The "spi16" shot reuses a chip record
    // with its pin count set to 16.
    const std::pair<const char*, const char*> chips[] = {
        {"W25Q64JV", "spi8"}, {"AT24C02", "eeprom24"}, {"AT93C46 X8", "eeprom93"}, {"W25Q128JV", "spi16"}};
    for (const auto& [name, picture] : chips) {
        const auto found = app::lookup_device(name).matches;
        // A chip the data tree does not hold is skipped rather than failing the run.
        if (found.empty()) {
            continue;
        }
        app::device_entry entry = found.front();
        if (QByteArray(picture) == "spi16") {
            entry.record.set_pin_count(16);
        }
        manuf_def maker;
        // The maker's record is read from device_buff at the offset the device entry gives.
        maker.assign(std::span(device_buff).subspan(entry.manuf_offset, manuf_def::record_size));
        ui::info_dialog dialog(device_info(maker, entry.record, 33), chinese);
        save_shot(dialog, folder, QStringLiteral("info_%1_%2").arg(QLatin1String(picture), language));
    }
}

void check_shots(const QDir& folder, bool chinese, const QString& language)
{
    // One question where the database holds no ID, so Save is enabled, and one with a stored ID,
    // where it is not.
    ui::read_id_dialog id_box({0xEF4017, 0, true}, chinese);
    save_shot(id_box, folder, QStringLiteral("read_id_") + language);
    ui::read_id_dialog id_box_known({0xEF4017, 0xC84017, false}, chinese);
    save_shot(id_box_known, folder, QStringLiteral("read_id_known_") + language);

    const std::pair<pins_question, const char*> sockets[] = {{{0xFB, 1, 8}, "spi8_open"},
                                                             {{0xBF, 1, 16}, "spi16_open"},
                                                             {{0x08, 3, 8}, "eeprom24_empty"},
                                                             {{0xEF, 4, 8}, "eeprom93_gnd_open"}};
    for (const auto& [question, name] : sockets) {
        ui::pins_dialog pins(question, chinese);
        save_shot(pins, folder, QStringLiteral("pins_%1_%2").arg(QLatin1String(name), language));
    }
    // This constructor takes no pin map, which gives the "not measured" view.
    ui::pins_dialog not_measured(1, 8, std::nullopt, chinese);
    save_shot(not_measured, folder, QStringLiteral("pins_not_measured_") + language);

    // The question box is built from a protection line and a range line. The range text is given
    // in the shot's language.
    const auto box = app::unprotect_question_box(
        {"BP0=1, BP2=1", chinese ? "上部 1/4 受保护: 600000-7FFFFF" : "upper 1/4 protected: 600000-7FFFFF"}, chinese);
    // The shot is taken from the box as built.
    const auto unprotect =
        ui::yes_no_box(nullptr, {ui::message_style::warning, ui::qs(box.title), ui::qs(box.text), true});
    save_shot(*unprotect, folder, QStringLiteral("unprotect_question_") + language);
}

// The detection window over the engine and the programmer simulator, which
// holds its default chip: as it opens, and after Devect.
class detection_shots {
public:
    // Starts the engine with the first check at once, then runs news until the connection status
    // reads 1 or ten seconds pass.
    detection_shots()
    {
        host_.start(usb_send::first_check::at_once);
        run_news_until([] { return UsbConnectStatus == 1; });
    }
    // Closes the host before its members are destroyed.
    ~detection_shots() { host_.close(); }
    detection_shots(const detection_shots&) = delete;
    detection_shots& operator=(const detection_shots&) = delete;

    void take(const QDir& folder, bool chinese, const QString& language)
    {
        // Switches the session's language and waits until the session accepts changes again,
        // before the window reads the job's language.
        changes_.switch_language(chinese ? 1 : 0);
        run_news_until([this] { return changes_.refusal() == std::nullopt; });
        ui::chip_detection_dialog dialog(services_, clock_);
        // Waits for the window's opening query to finish, so the first shot shows its answer.
        run_news_until([this] { return !host_.busy(); });
        save_shot(dialog, folder, QStringLiteral("detect_open_") + language);
        dialog.findChild<QPushButton*>(QStringLiteral("detect"))->click();
        run_news_until([this] { return !host_.busy(); });
        save_shot(dialog, folder, QStringLiteral("detect_found_") + language);
    }

private:
    // Gives up after ten seconds without reporting it. Each round drains the host's news, then
    // lets Qt process events for up to 20 ms.
    template <typename Done>
    void run_news_until(Done done)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 10000) {
            host_.news();
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    // Order matters: host_ is built from desk_ and clock_, changes_ refers into host_, and
    // services_ takes host_, asker_ and model_, all built earlier in declaration order.
    closed_desk desk_;
    steady_engine_clock clock_;
    app::engine_host host_{desk_, clock_};
    app::session& changes_ = host_.changes();
    ui::qt_dialogs asker_;
    app::window_model model_{host_};
    ui::window_services services_{nullptr, host_, asker_, [](const log_line&) {}, model_};
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // QApplication is created before the argument check.
    if (argc < 2) {
        std::fprintf(stderr, "usage: chip_dialog_shots <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates the output folder if it is missing; an existing folder is used as it is.
    folder.mkpath(QStringLiteral("."));
    // The shots work on a private copy of the test data tree, so any change they make stays out of
    // the source tree.
    const ui::testing::private_data_tree tree(VNT_TEST_DATA_DIR);
    // Stops with status 1 when the app folder cannot be set or the device from start-up is not
    // applied.
    if (!set_app_dir(tree.path()) || !app::start_up().device.applied) {
        std::fprintf(stderr, "the data tree does not load\n");
        return 1;
    }
    // Puts the same private tree path into VNT561_APP_DIR.
    qputenv("VNT561_APP_DIR", QByteArray::fromStdString(tree.path().string()));
    // Points the USB layer at the programmer simulator's library.
    set_usb_library_path(VNT561SIM_PATH);
    {
        // One engine session serves both languages. It closes at the end of this block, before
        // main returns.
        detection_shots detection;
        for (const bool chinese : {false, true}) {
            const QString language = chinese ? QStringLiteral("zh") : QStringLiteral("en");
            select_device_shots(folder, chinese, language);
            info_shots(folder, chinese, language);
            check_shots(folder, chinese, language);
            detection.take(folder, chinese, language);
        }
    }
    return 0;
}
