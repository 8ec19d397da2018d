// The option windows, message boxes and the offline download window over
// the session, the controller and the programmer simulator, answered by
// scripted dialogs.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>

#include <fstream>
#include <sstream>

#include "app/image_origin.h"
#include "app/models/message_boxes.h"
#include "app/models/setting_page.h"
#include "app/read_twice_option.h"
#include "app/tests/engine_fixture.h"
#include "core/checksum.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/sound.h"
#include "engine/engine_state.h"
#include "engine/read_twice.h"
#include "ui/common/testing/scripted_dialogs.h"
#include "ui/common/testing/told_changes.h"
#include "ui/common/window_services.h"
#include "ui/option_dialogs/about_window.h"
#include "ui/option_dialogs/manual_window.h"
#include "ui/option_dialogs/message_boxes.h"
#include "ui/option_dialogs/offline_download_window.h"
#include "ui/option_dialogs/option_window.h"
#include "ui/option_dialogs/spi_speed_window.h"

namespace vnt::ui {
namespace {

// Finds a child by object name; a missing child is reported as a test failure naming the control.
template <typename T>
T* control(QWidget& window, const char* name)
{
    auto* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// setCurrentText alone does not emit textActivated, which the windows listen to, so it is emitted
// here to act as a user choice.
void pick(QComboBox* list, const QString& item)
{
    list->setCurrentText(item);
    emit list->textActivated(item);
}

class OptionWindows : public app::test::host_fixture {
protected:
    void SetUp() override
    {
        host_fixture::SetUp();
        // The desk's confirmation questions are answered through the English message box and the
        // scripted asker.
        desk.on_confirm = [this](const msgData_def& q) { return ask_two_line(asker, nullptr, q, false); };
    }

    void TearDown() override
    {
        // The player is cleared before teardown, so a recorder capturing a test's locals never
        // outlives that test.
        set_sound_player(nullptr);
        host_fixture::TearDown();
    }

    // As the next run of the program: the database file read anew.
    void restart()
    {
        // The device file is saved, the job block and header are emptied, and start-up reads them
        // back.
        ASSERT_EQ(SaveDeviceFile(), 0u);
        wusb.clear();
        fhead = fhead_def{};
        ASSERT_TRUE(changes.start_up().device.applied);
    }

    // Runs news passes and the window's timers until `done` holds.
    template <typename Done>
    bool pump_until(Done done)
    {
        // Gives up after 20 seconds of wall-clock time. Each round collects host news, advances
        // the program timer by 10 ms and lets Qt process events for up to 5 ms.
        QElapsedTimer waited;
        waited.start();
        while (!done()) {
            if (waited.elapsed() > 20000)
                return false;
            collect(host.news());
            TimerMsCount += 10;
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    testing::scripted_dialogs asker;
    app::window_model model{host};
    testing::told_changes refreshed{model};
    // Log lines land in the fixture's log, which the tests inspect.
    window_services services{nullptr, host, asker, [this](const log_line& line) { log.push_back(line); }, model};
};

TEST_F(OptionWindows, EveryOptionLastsAcrossARestart)
{
    struct round {
        bool on;
        const char* id_error;
        std::uint8_t id_fail_action;
        const char* erase;
        std::uint8_t erase_mode;
    };
    // Round one sets every box on and picks Abort and Non-Blank Erase, expecting 1 and 0. Round
    // two sets every box off and picks "Conutinue" and Chip Erase, expecting 2 and 1.
    const round rounds[] = {{true, "Abort", 1, "Non-Blank Erase", 0}, {false, "Conutinue", 2, "Chip Erase", 1}};
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.on);
        // With the erase step on, the erase list and the ID box are enabled.
        ASSERT_TRUE(changes.apply([] { wusb.auto_steps()[step_erase] = 1; }).done());
        asker.on_modal = [&](QDialog& window) {
            for (const char* box : {"sound", "clear_buffer", "check_pins", "check_id", "read_twice"}) {
                auto* check = control<QCheckBox>(window, box);
                // Setting the opposite state first makes toggled fire even when the box already
                // holds the target state.
                check->setChecked(!r.on);
                check->setChecked(r.on);
            }
            // The ID-error list is enabled exactly when the ID box is on.
            EXPECT_EQ(control<QComboBox>(window, "id_error")->isEnabled(), r.on);
            pick(control<QComboBox>(window, "id_error"), QString::fromLatin1(r.id_error));
            pick(control<QComboBox>(window, "erase"), QString::fromLatin1(r.erase));
        };
        refreshed.clear();
        open_options(services);
        // Closing the options reports exactly one change, availability.
        EXPECT_EQ(refreshed, std::vector<app::window_change>{app::window_change::availability});
        EXPECT_EQ(fhead.sound_on(), r.on) << "the header holds the options once the window closed";

        restart();
        EXPECT_EQ(wusb.sound_on(), r.on);
        EXPECT_EQ(wusb.clear_buff(), r.on);
        EXPECT_EQ(wusb.check_pins(), r.on);
        EXPECT_EQ(wusb.check_id(), r.on);
        EXPECT_EQ(wusb.id_fail_action(), r.id_fail_action);
        EXPECT_EQ(wusb.erase_mode(), r.erase_mode);
        // Read-twice survives the restart through the settings file rather than the job block.
        EXPECT_EQ(app::stored_read_twice(), r.on) << "kept in our settings file";
        EXPECT_EQ(read_twice(), r.on);
    }
    // The global is reset so later tests start with read-twice off.
    set_read_twice(false);
}

TEST_F(OptionWindows, WithoutTheEraseStepTheEraseListAndIdBoxAreOff)
{
    // With the erase step off and an ID-fail action of 7, which no list item holds.
    ASSERT_TRUE(changes
                    .apply([] {
                        wusb.auto_steps()[step_erase] = 0;
                        wusb.set_check_id(1);
                        wusb.set_id_fail_action(7);
                    })
                    .done());
    asker.on_modal = [](QDialog& window) {
        EXPECT_FALSE(control<QComboBox>(window, "erase")->isEnabled());
        EXPECT_FALSE(control<QCheckBox>(window, "check_id")->isEnabled());
        auto* id_error = control<QComboBox>(window, "id_error");
        EXPECT_TRUE(id_error->isEnabled()) << "follows the chip-ID byte";
        EXPECT_EQ(id_error->currentText(), QString()) << "an unknown action shows no item";
    };
    open_options(services);
    // Opening and closing the window keeps the unknown action as it was.
    EXPECT_EQ(wusb.id_fail_action(), 7);
}

TEST_F(OptionWindows, ChangesAreRefusedWhileACommandHoldsTheJobBlock)
{
    // The claim is held for the whole window, so the sound click is refused, logged in ng, and the
    // value stays.
    ASSERT_FALSE(changes.claim_for_command());
    asker.on_modal = [](QDialog& window) { control<QCheckBox>(window, "sound")->click(); };
    const std::uint8_t before = wusb.sound_on();
    open_options(services);
    changes.release_claim();
    EXPECT_EQ(wusb.sound_on(), before);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().colour, log_colour::ng);
}

TEST_F(OptionWindows, SpiSpeedIsStoredAtOnceButEveryRunStartsAtNormal)
{
    // Stores a code that is not in the speed table.
    ASSERT_TRUE(changes.apply([] { wusb.set_spi_clock(0x1234); }).done());
    asker.on_modal = [](QDialog& window) {
        EXPECT_TRUE(control<QRadioButton>(window, "normal")->isChecked()) << "an unknown code counts as Normal";
        // Opening the window has already rewritten both the job block and the header to the normal
        // code.
        EXPECT_EQ(wusb.spi_clock(), spi_clock_normal);
        EXPECT_EQ(fhead.spi_clock(), spi_clock_normal);
        control<QRadioButton>(window, "fast")->click();
        const QString notes = control<QPlainTextEdit>(window, "notes")->toPlainText();
        EXPECT_TRUE(notes.startsWith(QStringLiteral("1:spi program at the fastest speed\n"))) << notes.toStdString();
        // Three newlines, so the note has four lines, the first naming the fastest speed.
        EXPECT_EQ(notes.count(QLatin1Char('\n')), 3);
    };
    open_spi_speed_setting(services);
    EXPECT_EQ(asker.modal_titles, QList<QString>{QStringLiteral("SPI Speed Setting")});
    EXPECT_EQ(wusb.spi_clock(), spi_clock_fast);
    EXPECT_EQ(fhead.spi_clock(), spi_clock_fast);
    restart();
    // The next run starts at normal again although Fast was stored.
    EXPECT_EQ(wusb.spi_clock(), spi_clock_normal);
}

TEST_F(OptionWindows, MessageBoxesCentreTheirLinesAndPlayTheMessageSound)
{
    std::vector<std::filesystem::path> played;
    set_sound_player([&played](const std::filesystem::path& file) { played.push_back(file); });
    ASSERT_TRUE(changes.apply([] { wusb.set_sound_on(1); }).done());

    // A 10-character first line and a 44-character second line.
    const msgData_def question{"Title", "0123456789", std::string(44, 'x')};
    const auto answer = [&](const char* button) {
        asker.on_modal = [button, &question](QDialog& box) {
            const auto lines = box.findChildren<QLabel*>();
            ASSERT_EQ(lines.size(), 2);
            // The short line comes out with 15 leading blanks, and the long one unchanged.
            EXPECT_EQ(lines[0]->text(), QString(15, QLatin1Char(' ')) + QStringLiteral("0123456789"));
            EXPECT_EQ(lines[1]->text().toStdString(), question.line2) << "a long line gets no blanks";
            if (button)
                control<QPushButton>(box, button)->click();
        };
        return ask_two_line(asker, nullptr, question, false);
    };
    EXPECT_TRUE(answer("ok"));
    EXPECT_FALSE(answer("cancel"));
    // With no button clicked, the box closes without OK, which reads as a decline.
    EXPECT_FALSE(answer(nullptr)) << "closed by its frame";
    EXPECT_EQ(asker.modal_titles.back(), QStringLiteral("Title"));

    asker.on_modal = [](QDialog& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("提示 !"));
        EXPECT_EQ(control<QLineEdit>(box, "notice")->text(), QStringLiteral("Nand done"));
    };
    show_notice(asker, nullptr, QStringLiteral("Nand done"), true);
    // Three questions and one notice give four sounds, the last being the message sound.
    ASSERT_EQ(played.size(), 4u);
    EXPECT_EQ(played.back().filename(), "msg.wav");
}

TEST_F(OptionWindows, WindowsShowChineseForAnyLanguageButZero)
{
    // Language 0 gives English titles, while 1 and 2 both give Chinese ones; only the last two
    // titles are compared.
    for (const std::uint8_t language : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}}) {
        ASSERT_TRUE(changes.apply([language] { wusb.set_language(language); }).done());
        open_about(services);
        open_options(services);
        const QStringList expected = language == 0 ? QStringList{"about", "Options"} : QStringList{"关于我们", "选项"};
        EXPECT_EQ(asker.modal_titles.mid(asker.modal_titles.size() - 2), expected) << int{language};
    }
}

TEST_F(OptionWindows, AboutLinksGoToTheDesktop)
{
    settings_file settings;
    ASSERT_TRUE(settings.set(setting::maker_site, "https://maker.example"));
    ASSERT_TRUE(settings.set(setting::mail_site, "https://mail.example"));
    ASSERT_TRUE(settings.set(setting::maker_mail, "sales@maker.example"));
    about_window window(settings, asker, false);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("about"));
    // The mail label's accessible name is the mail address, while its link leads to the web-mail
    // page.
    EXPECT_EQ(control<QLabel>(window, "mail")->accessibleName(), QStringLiteral("sales@maker.example"));
    EXPECT_TRUE(control<QLabel>(window, "mail")->text().contains(QStringLiteral("href=\"https://mail.example\"")))
        << "the address shown leads to the web-mail page";
    emit control<QLabel>(window, "site")->linkActivated(QStringLiteral("https://maker.example"));
    emit control<QLabel>(window, "mail")->linkActivated(QStringLiteral("https://mail.example"));
    // Each activated link goes to the desktop through the asker, in click order.
    EXPECT_EQ(asker.urls_opened, (QList<QUrl>{QUrl(QStringLiteral("https://maker.example")),
                                              QUrl(QStringLiteral("https://mail.example"))}));
}

TEST_F(OptionWindows, WithoutADesktopHandlerTheManualOpensInOurWindow)
{
    // The desktop refuses every URL, so the manual must open in the program's own window.
    asker.open_url_result = false;
    for (const bool chinese : {false, true}) {
        const auto manual = app_dir() / (chinese ? help_file_cn : help_file_en);
        const QString heading = chinese ? QStringLiteral("使用说明") : QStringLiteral("Operating the programmer");
        // Writes a one-heading HTML manual for each language into the app folder.
        std::ofstream(manual) << "<html><body><h1>" << heading.toStdString() << "</h1></body></html>";
        asker.urls_opened.clear();
        asker.on_modal = [&](QDialog& window) {
            const auto* page = control<QTextBrowser>(window, "manual");
            EXPECT_TRUE(page->toPlainText().contains(heading)) << chinese;
            EXPECT_EQ(page->accessibleName(),
                      chinese ? QStringLiteral("使用说明书") : QStringLiteral("Operator's manual"));
            EXPECT_EQ(control<QPushButton>(window, "close")->accessibleName(),
                      chinese ? QStringLiteral("关闭") : QStringLiteral("Close"));
        };
        open_manual(asker, nullptr, app_dir(), chinese);
        EXPECT_EQ(asker.urls_opened, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(manual.string()))})
            << "the desktop is asked first";
        ASSERT_FALSE(asker.modal_titles.isEmpty());
        EXPECT_EQ(asker.modal_titles.back(), chinese ? QStringLiteral("帮助主题") : QStringLiteral("Content"));
    }
    const auto windows = asker.modal_titles.size();
    asker.open_url_result = true;
    open_manual(asker, nullptr, app_dir(), false);
    // When the desktop opens the file, no window of the program's own is added.
    EXPECT_EQ(asker.modal_titles.size(), windows) << "a desktop that opens it leaves our window shut";
}

TEST_F(OptionWindows, DeclinedFirmwareOfferReturnsAtTheNextConnectOrChipChangeAndAcceptedUpdatesTheProgrammer)
{
    start_engine();
    // Start-up offers the firmware once; with no hook set, the box closes and the offer counts as
    // declined.
    ASSERT_EQ(desk.confirmations.size(), 1u);
    EXPECT_EQ(desk.confirmations[0].line1, "Corrent version: 100, New version: 130");
    EXPECT_EQ(asker.modal_titles, QList<QString>{QStringLiteral("Version message!")});

    // Unplugging and replugging leads to a second offer.
    sim().set("plugged", "0");
    ASSERT_TRUE(pump_until([&] { return UsbConnectStatus == 0; }));
    sim().set("plugged", "1");
    ASSERT_TRUE(pump_until([&] { return desk.confirmations.size() == 2 && !host.settling(); }))
        << "declined: offered again at the next connect";

    asker.on_modal = [](QDialog& box) { control<QPushButton>(box, "ok")->click(); };
    // Choosing a device brings a third offer, and this time OK is clicked, so the update runs.
    ASSERT_TRUE(changes.choose_device(device(app::test::small_chip)).done());
    ASSERT_TRUE(pump_until([&] { return desk.confirmations.size() == 3 && !host.settling(); }));
    EXPECT_EQ(asker.modal_titles.size(), 3);
    ASSERT_TRUE(pump_until([&] { return logged("Core File Updata == OK!"); }));
    EXPECT_TRUE(logged("Updata Core File"));

    // The programmer restarts into its boot loader and leaves the bus; once
    // found again it runs the new firmware and nothing is offered.
    ASSERT_TRUE(pump_until([&] { return UsbConnectStatus == 0; }));
    ASSERT_TRUE(pump_until([&] { return UsbConnectStatus == 1 && !host.settling(); }));
    log.clear();
    // A false return lets the request go ahead, and the new version must then appear in the log.
    ASSERT_FALSE(host.show_programmer_info());
    ASSERT_TRUE(pump_until([&] { return logged("Firmware Ver: 1.30"); }));
    EXPECT_EQ(desk.confirmations.size(), 3u);
}

TEST_F(OptionWindows, FirmwareThatCannotBeUpgradedIsOnlyReported)
{
    // A version the simulator cannot upgrade leads to a report with only OK and no update.
    sim().set("version", "X100");
    QStringList lines;
    asker.on_modal = [&lines](QDialog& box) {
        for (const auto* line : box.findChildren<QLabel*>())
            lines << line->text().trimmed();
        control<QPushButton>(box, "ok")->click();
    };
    start_engine();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Corrent version: 100, New version: 130"),
                                  QStringLiteral("Your firmware cannot be upgraded")}));
    EXPECT_FALSE(logged("Updata Core File"));
}

class OfflineDownloadWindow : public OptionWindows {
protected:
    void SetUp() override
    {
        OptionWindows::SetUp();
        trace_ = app_dir().parent_path() / "trace.txt";
        // Every auto step is on, the first 0x1000 bytes of the buffer hold 0x5A, and the flash sum
        // is set over the chip size, so the buffer is not blank.
        ASSERT_TRUE(changes.apply([] { std::ranges::fill(wusb.auto_steps(), std::uint8_t{1}); }).done());
        ASSERT_TRUE(changes
                        .edit_image([] {
                            std::fill_n(UserBuff.begin(), 0x1000, std::uint8_t{0x5A});
                            wusb.set_flash_sum(byte_sum(std::span(UserBuff).first(wusb.chip_size())));
                            return true;
                        })
                        .done());
        asker.on_modal = {};
        start_engine();
    }

    // The 2048 bytes written to the stand-alone job area, from the trace.
    std::vector<std::uint8_t> stored_job_block()
    {
        // An empty trace path stops tracing, so the file is complete before it is read.
        sim().set("trace", "");
        std::ifstream in(trace_);
        std::string line;
        std::vector<std::uint8_t> block;
        bool in_phase = false;
        // Each line reads as direction, endpoint, count and hex bytes; only OUT lines count, and
        // reading stops once 2048 bytes are gathered.
        while (std::getline(in, line) && block.size() < 2048) {
            std::istringstream fields(line);
            std::string dir, ep, count, hex;
            fields >> dir >> ep >> count >> hex;
            if (dir != "OUT")
                continue;
            std::vector<std::uint8_t> bytes;
            // Two hex digits per byte; an odd trailing digit is skipped.
            for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
            if (in_phase) {
                block.insert(block.end(), bytes.begin(), bytes.end());
            } else if (bytes.size() == 64 && bytes[6] == group_work_write && load_le32(&bytes[8]) == 0x08008000) {
                in_phase = true;
            }
        }
        // Trims the last packet's overflow; without a start packet the block stays empty.
        block.resize(std::min<std::size_t>(block.size(), 2048));
        return block;
    }

    std::filesystem::path trace_;
};

TEST_F(OfflineDownloadWindow, EachControlModeIsStoredWithTheJob)
{
    struct mode_case {
        const char* item;
        std::uint8_t start, ate, trigger;
    };
    // Each mode lists the bytes expected at offsets 162, 260 and 324 of the stored block.
    const mode_case modes[] = {{"ISP_ATE_Control", 1, 1, 0}, {"CheckPinsControl", 0, 0, 1}, {"ButtonControl", 2, 0, 2}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.item);
        sim().set("trace", trace_.string());
        QString status;
        asker.on_modal = [&](QDialog& window) {
            pick(control<QComboBox>(window, "control_mode"), QString::fromLatin1(m.item));
            control<QPushButton>(window, "download")->click();
            auto* line = control<QLabel>(window, "status");
            EXPECT_TRUE(pump_until([&] { return line->text().contains(QStringLiteral("DownLoad file")); }));
            status = line->text();
        };
        open_offline_download(services, {});
        // The status ends with a success line that keeps its trailing blank.
        EXPECT_TRUE(status.endsWith(QStringLiteral("DownLoad file = OK! "))) << status.toStdString();
        const auto block = stored_job_block();
        ASSERT_EQ(block.size(), 2048u);
        EXPECT_EQ(block[162], m.start);
        EXPECT_EQ(block[260], m.ate);
        EXPECT_EQ(block[324], m.trigger);
        // The five bytes after offset 260 each hold 1.
        EXPECT_EQ(std::vector<std::uint8_t>(block.begin() + 261, block.begin() + 266), std::vector<std::uint8_t>(5, 1));
        // After closing, the job block's control bytes are back at 0 while the header keeps the
        // start byte.
        EXPECT_EQ(wusb.offline_ate(), 0) << "closing clears the control bytes";
        EXPECT_EQ(wusb.offline_trigger(), 0);
        EXPECT_EQ(fhead.offline_start(), m.start);
    }
}

TEST_F(OfflineDownloadWindow, DownLoadRefusalsSendNothing)
{
    std::vector<std::filesystem::path> played;
    set_sound_player([&played](const std::filesystem::path& file) { played.push_back(file); });
    ASSERT_TRUE(changes.apply([] { wusb.set_sound_on(1); }).done());
    struct refusal_case {
        const char* status;
        std::function<void()> cause;
        const char* sound;  // nullptr: none
    };
    // Four refusal causes; only the busy one plays a sound.
    const refusal_case cases[] = {
        {"Device can't download!", [] { offLineDownLoad_isOn_Falg = 0; }, nullptr},
        {"Out of range!", [] { sim().set("storage", "64K"); }, nullptr},
        {"usb busy", [this] { ASSERT_FALSE(changes.claim_for_command()); }, "fail.wav"},
        {"The buffer holds no data: load a file or read a chip first !", [] { app::note_buffer_blanked(); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        played.clear();
        QString status;
        asker.on_modal = [&](QDialog& window) {
            c.cause();
            sim().set("trace", trace_.string());
            control<QPushButton>(window, "download")->click();
            auto* line = control<QLabel>(window, "status");
            EXPECT_TRUE(pump_until([&] { return !line->text().isEmpty(); }));
            status = line->text();
            // Releases the claim that the busy case took, so later cases are not held.
            changes.release_claim();
        };
        open_offline_download(services, {});
        EXPECT_EQ(status, QString::fromLatin1(c.status));
        EXPECT_TRUE(stored_job_block().empty());
        const std::vector<std::filesystem::path> sounds =
            c.sound ? std::vector<std::filesystem::path>{c.sound} : std::vector<std::filesystem::path>{};
        std::vector<std::filesystem::path> played_names;
        for (const auto& file : played)
            played_names.push_back(file.filename());
        EXPECT_EQ(played_names, sounds);
        // Restores the flag that the first case cleared.
        offLineDownLoad_isOn_Falg = 1;
    }
    // The last case leaves its refusal as the last log line, in ng.
    EXPECT_EQ(log.back(), (log_line{log_colour::ng, "The buffer holds no data: load a file or read a chip first !"}));

    // Without its program and verify steps the stand-alone job needs no image.
    sim().set("storage", "256M");
    asker.on_modal = [&](QDialog& window) {
        ASSERT_TRUE(changes
                        .apply([] {
                            // Without the program and verify steps, the download goes ahead
                            // although the buffer was blanked.
                            wusb.offline_steps()[step_program] = 0;
                            wusb.offline_steps()[step_verify] = 0;
                        })
                        .done());
        control<QPushButton>(window, "download")->click();
        auto* line = control<QLabel>(window, "status");
        EXPECT_TRUE(pump_until([&] { return line->text().contains(QStringLiteral("DownLoad file")); }));
    };
    open_offline_download(services, {});
}

TEST_F(OfflineDownloadWindow, ConfigAndSerialNumberButtonsOpenTheirWindows)
{
    QString editor_title;
    offline_download_actions actions;
    actions.register_editor = [&](QWidget*, const QString& title) { editor_title = title; };
    // The serial-number action only enables serial numbers, and the window then shows the model's
    // status line.
    actions.serial_numbers = [this](QWidget*) { ASSERT_TRUE(changes.apply([] { wusb.set_sn_enable(1); }).done()); };
    asker.on_modal = [](QDialog& window) {
        control<QPushButton>(window, "config")->click();
        control<QPushButton>(window, "serial_number")->click();
        EXPECT_EQ(control<QLabel>(window, "status")->text(), QStringLiteral("Serial Num = Enable "));
    };
    open_offline_download(services, actions);
    // Config passes its window title to the editor action.
    EXPECT_EQ(editor_title, QStringLiteral("device Config "));
}

}  // namespace
}  // namespace vnt::ui
