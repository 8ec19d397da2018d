// The main window offscreen on a private copy of the simulator's data tree,
// with a scripted dialog interface.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "app/device_catalog.h"
#include "app/device_change.h"
#include "app/models/main_window_controls.h"
#include "app/models/message_boxes.h"
#include "app/models/setting_page.h"
#include "app/settings_file.h"
#include "app/simulator_control.h"
#include "core/app_dir.h"
#include "core/database.h"
#include "core/globals.h"
#include "engine/engine_clock.h"
#include "engine/engine_state.h"
#include "engine/message_list.h"
#include "link/programmer_ports.h"
#include "link/tests/other_holder.h"
#include "link/usb_binding.h"
#include "ui/common/qt_text.h"
#include "ui/common/testing/scripted_dialogs.h"
#include "ui/main_window/close_on_sigterm.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/message_log.h"
#include "ui/main_window/pass_clock.h"

namespace fs = std::filesystem;
using namespace vnt;
using namespace vnt::ui;

namespace {

// The window's passes run on Qt's timers, and at once when a test lets time
// go by instead of waiting for it.
class test_pass_clock final : public pass_clock {
public:
    // Each timer from the base pass_clock is wrapped in a tracked timer that registers itself. The
    // Qt timer still runs on its own, and advance can also fire the pass by hand.
    std::unique_ptr<pass_timer> make(QObject* owner, const char* name, int period_ms, bool precise,
                                     std::function<void()> pass) override
    {
        return std::make_unique<tracked>(*this, pass_clock::make(owner, name, period_ms, precise, pass), pass);
    }

    // Runs the passes that `ms` milliseconds bring, in time order.
    void advance(int ms)
    {
        // Simulates time one millisecond at a time. At each step, every running timer whose
        // current period divides the elapsed count fires. For example, advance(1200) fires a 10 ms
        // timer 120 times and a 100 ms timer 12 times. The count starts at this call, not when the
        // timer started. A pass that changes its own period, as the status bar does, takes effect
        // at the next millisecond.
        for (int elapsed = 1; elapsed <= ms; ++elapsed)
            for (tracked* timer : std::vector(timers_))
                if (timer->running && elapsed % timer->period_ms() == 0)
                    timer->pass();
        // One processEvents after all the passes delivers the signals and queued calls that the
        // passes produced.
        QCoreApplication::processEvents();
    }

private:
    // The running flag mirrors start and stop, because advance must skip stopped timers; the
    // wrapped Qt timer keeps the real schedule.
    struct tracked final : pass_timer {
        tracked(test_pass_clock& clock, std::unique_ptr<pass_timer> on_qt, std::function<void()> each)
            : owner(clock), inner(std::move(on_qt)), pass(std::move(each))
        {
            // Registration in the constructor and removal in the destructor keep timers_ limited
            // to live timers. The clock must outlive every timer it made.
            owner.timers_.push_back(this);
        }
        ~tracked() override { std::erase(owner.timers_, this); }
        void start() override
        {
            running = true;
            inner->start();
        }
        void stop() override
        {
            running = false;
            inner->stop();
        }
        int period_ms() const override { return inner->period_ms(); }
        void set_period_ms(int ms) override { inner->set_period_ms(ms); }

        test_pass_clock& owner;
        std::unique_ptr<pass_timer> inner;
        std::function<void()> pass;
        bool running = false;
    };
    std::vector<tracked*> timers_;
};

// What a captioned control shows, whatever kind of control it is.
QString shown_text(const QObject* control)
{
    // Tried in order from the most specific kind to the least. A label's HTML is reduced to plain
    // text, so a link label yields its visible words rather than the anchor markup.
    if (const auto* action = qobject_cast<const QAction*>(control))
        return action->text();
    if (const auto* menu = qobject_cast<const QMenu*>(control))
        return menu->title();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return box->title();
    // A tab page has no caption of its own. The loop walks up to the nearest QTabWidget and reads
    // the page's tab text; for a widget that is not a direct page, indexOf gives -1 and tabText
    // returns an empty string.
    if (const auto* page = qobject_cast<const QWidget*>(control)) {
        for (QObject* up = page->parent(); up; up = up->parent())
            if (const auto* tabs = qobject_cast<const QTabWidget*>(up))
                return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(page)));
    }
    // A fixed marker that matches no real caption, so a control of an unknown kind fails the
    // comparison visibly.
    return QStringLiteral("<no caption>");
}

QStringList log_lines_of(const message_log& log)
{
    // Blank lines are dropped, so line counts and indexes cover only lines with text.
    return log.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QColor first_line_colour(const message_log& log)
{
    const QTextBlock first = log.document()->firstBlock();
    // Reads the foreground colour of the first fragment of the first block, which is the colour
    // the log's first line was written in.
    return first.begin().fragment().charFormat().foreground().color();
}

// Every line of the log with the colour it is shown in.
QList<std::pair<QString, QColor>> coloured_lines(const message_log& log)
{
    QList<std::pair<QString, QColor>> lines;
    // Empty blocks are skipped, the same way log_lines_of skips them, so both helpers agree on
    // line order.
    for (QTextBlock block = log.document()->firstBlock(); block.isValid(); block = block.next())
        if (!block.text().isEmpty())
            lines.push_back({block.text(), block.begin().fragment().charFormat().foreground().color()});
    return lines;
}

// The menu entries and page buttons that hand a code to the worker.
struct command_control {
    const char* key;
    std::uint32_t code;
};
// The same table drives the data-driven command test and the refusal test. The same code appears
// several times because the Operate menu, the Manual page and the Auto page each issue it.
constexpr command_control command_controls[] = {
    {"operate.auto", cmd_auto},
    {"operate.erase", cmd_erase},
    {"operate.blank", cmd_blank},
    {"operate.program", cmd_program},
    {"operate.verify", cmd_verify},
    {"operate.write_config", cmd_write_config},
    {"operate.write_security", cmd_write_secreg},
    {"operate.read", cmd_read},
    {"operate.read_config", cmd_read_config},
    {"operate.read_security", cmd_read_secreg},
    {"operate.read_id", cmd_read_id},
    {"operate.read_pins", cmd_read_pins},
    {"device.offline.view", cmd_offline_check},
    {"manual.erase", cmd_erase},
    {"manual.blank", cmd_blank},
    {"manual.program", cmd_program},
    {"manual.verify", cmd_verify},
    {"manual.write_config", cmd_write_config},
    {"manual.read", cmd_read},
    {"manual.read_config", cmd_read_config},
    {"manual.write_security", cmd_write_secreg},
    {"manual.read_security", cmd_read_secreg},
    {"auto.start", cmd_auto},
};

// The operable controls of `window` a screen reader would find without a
// name (a button's caption counts as its name when `captions_count`).
QStringList unnamed_controls(QWidget& window, bool captions_count)
{
    QStringList unnamed;
    // Walks every descendant widget, not just direct children, so controls inside pages and group
    // boxes are checked too.
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const auto* button = qobject_cast<QAbstractButton*>(control);
        const bool operable = button || qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
                              qobject_cast<QTextEdit*>(control);
        // Qt's own helpers (menu overflow, tab scrolling, a table's corner,
        // an editable combo box's field) are named by Qt or their owner.
        const bool qt_internal = control->objectName().startsWith(QStringLiteral("qt_")) ||
                                 control->parent()->objectName().startsWith(QStringLiteral("qt_")) ||
                                 control->inherits("QTableCornerButton") || qobject_cast<QComboBox*>(control->parent());
        // With captions_count, a button's visible text is enough; without it, only an explicit
        // accessible name counts.
        const bool named =
            !control->accessibleName().isEmpty() || (captions_count && button && !button->text().isEmpty());
        if (operable && !qt_internal && !named)
            unnamed.append(control->objectName().isEmpty() ? QString::fromUtf8(control->metaObject()->className())
                                                           : control->objectName());
    }
    return unnamed;
}

}  // namespace

class main_window_test : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The process ID keeps concurrent runs of the test in separate folders. A folder left over
        // from an aborted run is removed before it is recreated.
        dir_ = fs::temp_directory_path() / ("vnt_ui_" + std::to_string(QCoreApplication::applicationPid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Every test starts from a fresh copy of the data tree, so settings, logs and files
        // written by one test never reach the next.
        fs::copy(VNT_TEST_DATA_DIR, dir_, fs::copy_options::recursive);
        QVERIFY(set_app_dir(dir_));
        // Resetting the scripted dialogs drops queued answers and recorded messages from the
        // previous test.
        dialogs_ = testing::scripted_dialogs{};
        set_usb_library_path(VNT561SIM_PATH);
        simulator_ = app::simulator_control::of_library(VNT561SIM_PATH);
        QVERIFY(simulator_);
        // The simulator is reset first; then it is pointed at the copy and given the default chip.
        // Tests that need another socket state reconfigure it afterwards.
        simulator_->reset();
        QVERIFY(simulator_->configure("app-dir", dir_.string()));
        QVERIFY(simulator_->configure("chip", "W25Q64JV"));
    }
    void cleanup()
    {
        // The window goes first, while the simulator and the folder it uses still exist. The
        // programmer choice, the first-free setting and the simulator's state folder are then put
        // back for the next test.
        window_.reset();
        choose_programmer("");
        take_first_free_programmer(false);
        simulator_->configure("state", "");
        fs::remove_all(dir_);
    }

    void start_up_shows_the_remembered_chip()
    {
        make_window();
        QVERIFY(window_->start_up());
        // These values come from the settings in the copied tree. The log then shows the
        // remembered chip's three description lines, the first in the info colour.
        QCOMPARE(window_->windowTitle(), QStringLiteral("VNT-561B [64GB] V2.30"));
        QCOMPARE(field("chip.type")->text(), QStringLiteral("W25Q64JV"));
        const QStringList lines = log_lines_of(window_->log());
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith(QStringLiteral("Manufacturer: ")));
        QCOMPARE(lines[1], QStringLiteral("Device Type : W25Q64JV"));
        QVERIFY(lines[2].startsWith(QStringLiteral("Device Size : ")));
        QCOMPARE(first_line_colour(window_->log()), colour_of(log_colour::info));
        QVERIFY(!field("chip.size")->text().isEmpty());
        QVERIFY(!field("data.buffer_sum")->text().isEmpty());
        // The counters show five zero-padded digits, so a fresh count reads "00000".
        QCOMPARE(window_->findChild<QLineEdit*>(QStringLiteral("auto.success.value"))->text(), QStringLiteral("00000"));
        // Disconnected until the programmer answers.
        QVERIFY(!window_->findChild<QLabel*>(QStringLiteral("status.no_device"))->isHidden());
        QVERIFY(window_->findChild<QLabel*>(QStringLiteral("status.connected"))->isHidden());
        QVERIFY(!action("device.uid")->isEnabled());
    }

    void the_start_up_pictures_come_one_second_apart_then_go()
    {
        make_window();
        window_->show();
        QVERIFY(window_->start_up());
        auto* pictures = window_->findChild<QLabel*>(QStringLiteral("startup_pictures"));
        QVERIFY(pictures->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(pictures->isVisible(), 2000);
        QCOMPARE(pictures->geometry(), window_->log().viewport()->rect());
        QTRY_VERIFY_WITH_TIMEOUT(pictures->isHidden(), 5000);
        QVERIFY(!log_lines_of(window_->log()).isEmpty());
    }

    // Without the main core file, start_up fails and leaves one line in the error colour.
    void a_missing_core_file_stops_with_a_red_line()
    {
        fs::remove(dir_ / main_core_relative);
        make_window();
        QVERIFY(!window_->start_up());
        QCOMPARE(log_lines_of(window_->log()),
                 QStringList{QStringLiteral("Main Core file load error,Please download and install again !")});
        QCOMPARE(first_line_colour(window_->log()), colour_of(log_colour::ng));
        // No worker runs: the programmer never counts as connected.
        passes_.advance(1200);
        press("operate.erase");
        QCOMPARE(log_lines_of(window_->log()).last(), QStringLiteral("usb not Connent !"));
        QCOMPARE(usb_send_func_taken.load(), 0u);
    }

    void each_command_control_issues_its_code_data()
    {
        // One row per entry of command_controls, named by its control key.
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::uint32_t>("code");
        for (const auto& control : command_controls)
            QTest::newRow(control.key) << QString::fromLatin1(control.key) << control.code;
    }
    // The buffer gets data first, because jobs that write or compare the buffer refuse an empty
    // one. The test waits for the taken count to rise and the window to go idle, then checks that
    // exactly one command was taken and that its code is the control's.
    void each_command_control_issues_its_code()
    {
        QFETCH(QString, key);
        QFETCH(std::uint32_t, code);
        connect_programmer();
        give_the_buffer_data();
        const std::uint32_t taken = usb_send_func_taken;
        press(key.toLatin1().constData());
        QTRY_VERIFY_WITH_TIMEOUT(usb_send_func_taken > taken && idle(), 10000);
        QCOMPARE(usb_send_func_bank.load(), code);
        QCOMPARE(usb_send_func_taken.load(), taken + 1);
    }

    void commands_are_refused_while_disconnected_or_busy()
    {
        // With the programmer unplugged, every control in the table gives the not-connected line
        // and nothing else.
        QVERIFY(simulator_->configure("plugged", "0"));
        make_window();
        QVERIFY(window_->start_up());
        passes_.advance(1200);
        for (const auto& control : command_controls) {
            window_->log().clear();
            press(control.key);
            QCOMPARE(log_lines_of(window_->log()), QStringList{QStringLiteral("usb not Connent !")});
        }

        QVERIFY(simulator_->configure("plugged", "1"));
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 15000);
        // The read keeps the programmer busy while the loop runs, so each press gets the busy line
        // instead of starting a second command.
        press("manual.read");
        for (const auto& control : command_controls) {
            window_->log().clear();
            press(control.key);
            QCOMPARE(log_lines_of(window_->log()), QStringList{QStringLiteral("usb busy Sending!")});
        }
        // The Setting page and the Auto items change nothing meanwhile.
        window_->log().clear();
        // The click is refused, yet the check box stays ticked and job step 2 (program) still
        // reads 1: the click changes neither.
        QTest::mouseClick(button("auto.item.program"), Qt::LeftButton);
        QCOMPARE(log_lines_of(window_->log()), QStringList{QStringLiteral("usb busy Sending!")});
        QVERIFY(button("auto.item.program")->isChecked());
        QCOMPARE(wusb.auto_steps()[2], std::uint8_t{1});
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 10000);
        // After the wait, the last command code is still the read's: the presses during the read
        // reached the worker with nothing.
        QCOMPARE(usb_send_func_bank.load(), std::uint32_t{cmd_read});
    }

    void a_run_shows_its_lines_in_colour_and_one_elapsed_time()
    {
        connect_programmer();
        window_->log().clear();
        press("operate.read_id");
        QTRY_VERIFY_WITH_TIMEOUT(usb_send_func_taken == 1 && idle(), 10000);
        // 600 ms more of passes must not add a second elapsed-time line.
        passes_.advance(600);  // a further display pass adds nothing
        const auto lines = coloured_lines(window_->log());
        QVERIFY(lines.size() >= 2);
        QVERIFY(lines.contains(std::pair{QStringLiteral("Read chip ID: 00EF 4017, Librarb chip ID: 00EF 4017"),
                                         colour_of(log_colour::ok)}));
        QVERIFY(lines.contains(std::pair{QStringLiteral("device id = ok!"), colour_of(log_colour::ok)}));
        const auto times = std::count_if(lines.begin(), lines.end(), [](const auto& line) {
            return line.first.startsWith(QStringLiteral("TIME: "));
        });
        QCOMPARE(times, 1);
        QVERIFY(lines.last().first.startsWith(QStringLiteral("TIME: ")));
        QVERIFY(lines.last().first.endsWith(QStringLiteral(" Sec")));
        // The elapsed time is always the last line and is written in the error colour, even after
        // a successful run.
        QCOMPARE(lines.last().second, colour_of(log_colour::ng));

        // A double click on the log asks the programmer who it is.
        window_->log().clear();
        // The version query adds four lines, the first naming the app type.
        QTest::mouseDClick(window_->log().viewport(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(log_lines_of(window_->log()).size() == 4, 10000);
        QVERIFY(log_lines_of(window_->log()).first().startsWith(QStringLiteral("app type: ")));

        // A reply that holds no version says so.
        QVERIFY(simulator_->configure("faults", "refuse on=version count=all"));
        window_->log().clear();
        QTest::mouseDClick(window_->log().viewport(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!log_lines_of(window_->log()).isEmpty(), 10000);
        QCOMPARE(coloured_lines(window_->log()),
                 (QList<std::pair<QString, QColor>>{
                     {QStringLiteral("the programmer's reply is not a version: characters 6-9 are not digit, dot, "
                                     "digit, digit"),
                      colour_of(log_colour::ng)}}));
    }

    // An EEPROM has no ID: its commands start with the pin test, which finds
    // an empty socket and asks the operator about open pins.
    void an_eeprom_socket_is_pin_tested_before_a_command()
    {
        // The EEPROM is chosen through the host's change interface, then shown, and the test waits
        // until the programmer is ready and idle again.
        QVERIFY(simulator_->configure("chip", "AT24C256"));
        connect_programmer();
        const auto found = app::lookup_device("AT24C256").matches;
        QCOMPARE(found.size(), std::size_t{1});
        auto chosen = window_->host().changes().choose_device(found.front());
        QVERIFY(chosen.done());
        window_->show_device(chosen.view);
        QTRY_VERIFY_WITH_TIMEOUT(ready() && idle(), 15000);
        // Each case gives the simulator's faults, a line the read must log and whether a "Read
        // Pins" window must be asked. Open pins 1 to 3 still let the read succeed without a
        // question; pin 5 asks.
        const struct {
            const char* faults;
            QString line;
            bool asked;
        } cases[] = {
            {"", QStringLiteral("Read chip OK!"), false},
            {"open-pin pin=1; open-pin pin=2; open-pin pin=3", QStringLiteral("Read chip OK!"), false},
            {"no-chip", QStringLiteral("no chip in the socket"), false},
            {"open-pin pin=5", QStringLiteral("Read pins = Fail！"), true},
        };
        for (const auto& c : cases) {
            QVERIFY(simulator_->configure("faults", c.faults));
            window_->log().clear();
            dialogs_.modal_titles.clear();
            const std::uint32_t taken = usb_send_func_taken;
            press("operate.read");
            QTRY_VERIFY_WITH_TIMEOUT(usb_send_func_taken == taken + 1 && idle(), 10000);
            const QStringList lines = log_lines_of(window_->log());
            // On failure, the message carries the case's faults and the whole log for diagnosis.
            QVERIFY2(lines.contains(c.line), qPrintable(QString::fromLatin1(c.faults) + u'\n' + lines.join(u'\n')));
            QVERIFY2(dialogs_.modal_titles.contains(QStringLiteral("Read Pins")) == c.asked, c.faults);
        }
    }

    void mass_production_counts_and_logs_each_chip_once()
    {
        // The socket starts empty so the first mass-production prompt asks for a chip.
        QVERIFY(simulator_->configure("chip", "none"));
        connect_programmer();
        const fs::path image = load_image_file();
        QTest::mouseClick(button("auto.mass"), Qt::LeftButton);
        QVERIFY(window_->mass().on());
        const auto insert_prompt = [&] {
            return log_lines_of(window_->log()).contains(QStringLiteral("Please Insert The chip!"));
        };
        const auto counters = [&] { return std::pair{counter("auto.success")->text(), counter("auto.fail")->text()}; };
        // The result panel keeps a chip's outcome while the 800 ms prompt
        // cycle clears the log, also once the chip is out, until the next one.
        QString shown_result;
        // For one chip: wait for the insert prompt and check that the panel still shows the
        // previous chip's result. Then set the faults and insert the chip, wait for the counters
        // and the remove prompt, and check that the result survives 1600 ms (two 800 ms prompt
        // cycles) before the chip is taken out.
        const auto one_chip = [&](const char* faults, std::pair<QString, QString> after, const QString& result) {
            QVERIFY(passes_until(insert_prompt));
            QCOMPARE(result_word(), shown_result);
            QVERIFY(simulator_->configure("faults", faults));
            QVERIFY(simulator_->configure("chip", "W25Q64JV"));
            QVERIFY(passes_until([&] { return counters() == after; }));
            QVERIFY(passes_until(
                [&] { return log_lines_of(window_->log()).contains(QStringLiteral("Please Remove The chip!")); }));
            QCOMPARE(result_word(), result);
            passes_.advance(1600);
            QCOMPARE(result_word(), result);
            QVERIFY(simulator_->configure("chip", "none"));
            shown_result = result;
        };
        one_chip("", {QStringLiteral("00001"), QStringLiteral("00000")}, QStringLiteral("PASS"));
        // One flipped bit at address 0x10 makes the verify fail, so only the fail counter moves to
        // "00001".
        one_chip("flip addr=0x10 mask=0x01", {QStringLiteral("00001"), QStringLiteral("00001")},
                 QStringLiteral("FAIL"));
        // The failure says why, on the panel and to a screen reader.
        auto* panel = window_->findChild<QGroupBox*>(QStringLiteral("auto.result"));
        QCOMPARE(panel->accessibleName(), QStringLiteral("Result"));
        const QString reason = window_->findChild<QLabel*>(QStringLiteral("auto.result.reason"))->text();
        QVERIFY2(reason.startsWith(QStringLiteral("Verify Fail!\nA:")), qPrintable(reason));
        // The panel's accessible description joins the reason lines with "; " after "FAIL: ", so a
        // screen reader hears the whole reason in one string.
        QCOMPARE(panel->accessibleDescription(),
                 QStringLiteral("FAIL: ") + reason.split(u'\n').join(QStringLiteral("; ")));
        QCOMPARE(counter("auto.fail")->accessibleName(), QStringLiteral("Fail:"));
        QCOMPARE(counter("auto.fail")->accessibleDescription(), QStringLiteral("1"));
        one_chip("", {QStringLiteral("00002"), QStringLiteral("00001")}, QStringLiteral("PASS"));
        QVERIFY(passes_until(insert_prompt));
        QCOMPARE(result_word(), QStringLiteral("PASS"));
        QCOMPARE(counters(), std::pair(QStringLiteral("00002"), QStringLiteral("00001")));
        // Three chips gave three runs; the prompt cycles between them issued no command of their
        // own.
        QCOMPARE(usb_send_func_taken.load(), 3u);
        QTest::mouseClick(button("auto.mass"), Qt::LeftButton);
        QVERIFY(!window_->mass().on());

        // One line per chip, in order: pass, fail, pass.
        const QStringList lines = production_lines();
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].startsWith(QStringLiteral("time,device,result")));
        QCOMPARE(lines[1].section(QLatin1Char(','), 3, 3), QStringLiteral("pass"));
        QCOMPARE(lines[2].section(QLatin1Char(','), 3, 3), QStringLiteral("fail"));
        QCOMPARE(lines[3].section(QLatin1Char(','), 3, 3), QStringLiteral("pass"));
        QVERIFY(lines[1].section(QLatin1Char(','), 1, 1).startsWith(QStringLiteral("W25Q64JV")));
        QCOMPARE(lines[1].section(QLatin1Char(','), 4, 4), qs(image.string()));
        QCOMPARE(lines[1].section(QLatin1Char(','), 5, 5), field("data.buffer_sum")->text());
        QCOMPARE(lines[1].section(QLatin1Char(','), 9, 9), qs(window_->programmer()->firmware_version));
        QCOMPARE(lines[1].section(QLatin1Char(','), 10, 10), QStringLiteral("1-1.1"));  // the simulator's one port

        // Double clicks reset each counter.
        QTest::mouseDClick(counter("auto.fail"), Qt::LeftButton);
        QCOMPARE(counters(), std::pair(QStringLiteral("00002"), QStringLiteral("00000")));
        QTest::mouseDClick(counter("auto.success"), Qt::LeftButton);
        QCOMPARE(counter("auto.success")->text(), QStringLiteral("00000"));
    }

    // Open pins, a busy, unplugged and claimed programmer each have their
    // prompt; no run starts until a chip makes contact.
    void mass_production_prompts_name_what_keeps_a_chip_from_starting()
    {
        // The simulator keeps its shared state, including the claim file, in this folder, so
        // another process can take part.
        const fs::path state = dir_ / "sim-state";
        fs::create_directories(state);
        QVERIFY(simulator_->configure("state", state.string()));
        QVERIFY(simulator_->configure("faults", "open-pin pin=3"));
        connect_programmer();
        give_the_buffer_data();
        QTest::mouseClick(button("auto.mass"), Qt::LeftButton);
        const auto prompted = [&](const char* line) {
            return log_lines_of(window_->log()).contains(QString::fromUtf8(line));
        };
        // Each change of fault or plug state must replace the prompt with its own line while mass
        // production keeps running.
        QVERIFY(passes_until([&] { return prompted("Pins without contact: 3"); }));

        QVERIFY(simulator_->configure("faults", "busy count=all"));
        QVERIFY(passes_until([&] { return prompted("Programmer busy, waiting..."); }));

        QVERIFY(simulator_->configure("faults", ""));
        QVERIFY(simulator_->configure("plugged", "0"));
        QVERIFY(passes_until([&] { return prompted("Programmer unplugged: please connect it!"); }));

        // Another program holds the programmer: the simulator's claim is a lock on this file.
        const int other = ::open((state / "claim.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(other >= 0 && ::flock(other, LOCK_EX | LOCK_NB) == 0);
        QVERIFY(simulator_->configure("plugged", "1"));
        QVERIFY(passes_until([&] { return prompted("Programmer busy: another program holds it!"); }));
        QCOMPARE(usb_send_func_taken.load(), 0u);
        ::close(other);
        // Releasing the lock lets the waiting chip start its first run without further action.
        QVERIFY(passes_until([] { return usb_send_func_taken == 1u; }));
    }

    void stop_after_three_good_chips()
    {
        QVERIFY(simulator_->configure("chip", "none"));
        connect_programmer();
        give_the_buffer_data();
        // The stop count must carry an accessible name, since a screen reader gets nothing else
        // from the spin box.
        auto* stop_after = window_->findChild<QSpinBox*>(QStringLiteral("auto.stop_after.value"));
        QCOMPARE(stop_after->accessibleName(), QStringLiteral("Stop after"));
        stop_after->setValue(3);
        QTest::mouseClick(button("auto.mass"), Qt::LeftButton);
        const auto prompted = [&](const char* line) {
            return log_lines_of(window_->log()).contains(QString::fromUtf8(line));
        };
        for (int chip = 1; chip <= 3; ++chip) {
            QVERIFY(passes_until([&] { return prompted("Please Insert The chip!"); }));
            QVERIFY(simulator_->configure("chip", "W25Q64JV"));
            QVERIFY(
                passes_until([&] { return counter("auto.success")->text() == QStringLiteral("0000%1").arg(chip); }));
            // Mass production stays on after chips 1 and 2 and switches itself off once the third
            // good chip is counted.
            QCOMPARE(window_->mass().on(), chip < 3);
            QVERIFY(simulator_->configure("chip", "none"));
        }
        const QStringList lines = log_lines_of(window_->log());
        QVERIFY(lines.contains(QStringLiteral("Mass program Switch = OFF!")));
        QVERIFY(lines.contains(QStringLiteral("Stop after 3 good chips: mass production stopped!")));
        QCOMPARE(result_word(), QStringLiteral("PASS"));
        // 2400 ms more of passes must start no fourth run.
        passes_.advance(2400);
        QCOMPARE(usb_send_func_taken.load(), 3u);
        // Kept for the next start in the settings file.
        std::ifstream conf(dir_ / "vnt561.conf");
        const std::string kept{std::istreambuf_iterator<char>(conf), std::istreambuf_iterator<char>()};
        QVERIFY(kept.find("mass_stop_after = 3\n") != std::string::npos);
        // A new window built on the same settings must read the stop count back as 3.
        make_window();
        QCOMPARE(window_->findChild<QSpinBox*>(QStringLiteral("auto.stop_after.value"))->value(), 3);
    }

    // Under the realistic timing the erase of the chip takes many seconds.
    void quitting_during_a_long_erase_asks_first()
    {
        connect_programmer();
        QVERIFY(simulator_->configure("timing", "realistic-hs"));
        press("manual.erase");
        // The wait ends only once the erase command is in the worker and running (FuncEnable is
        // 1), so the close lands during the operation.
        QTRY_VERIFY_WITH_TIMEOUT(usb_send_func == cmd_erase && FuncEnable == 1, 10000);
        QVERIFY(!window_->close());
        // The refused close asked one question, with Enter meaning No; the operation keeps
        // running.
        QCOMPARE(dialogs_.messages.size(), 1);
        QCOMPARE(dialogs_.messages[0].text, QStringLiteral("An operation is running. Stop it and quit?"));
        QVERIFY(dialogs_.messages[0].enter_says_no);
        QVERIFY(window_->host().running());
        QCOMPARE(usb_send_func.load(), std::uint32_t{cmd_erase});

        // Queuing a Yes answer lets the second close stop the operation and quit; the second
        // question makes two messages in all.
        dialogs_.yes_no_answers.push_back(true);
        QVERIFY(window_->close());
        QVERIFY(!window_->host().running());
        QCOMPARE(dialogs_.messages.size(), 2);
    }

    void sigterm_quits_during_an_erase_without_asking()
    {
        connect_programmer();
        QVERIFY(simulator_->configure("timing", "realistic-hs"));
        press("manual.erase");
        QTRY_VERIFY_WITH_TIMEOUT(usb_send_func == cmd_erase && FuncEnable == 1, 10000);
        // With the handler installed, SIGTERM reaches close_without_asking, which stops the
        // operation with no question at all.
        const close_on_sigterm sigterm(*window_, [this] { window_->close_without_asking(); });
        QVERIFY(::raise(SIGTERM) == 0);
        QTRY_VERIFY_WITH_TIMEOUT(!window_->host().running(), 5000);
        QVERIFY(dialogs_.messages.isEmpty());
    }

    void jobs_on_an_empty_buffer_are_refused_but_erasing_runs_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QList<int>>("steps");  // erase, blank, program, verify
        QTest::addColumn<bool>("refused");
        // A step value of 1 turns an Auto step on and 0 turns it off. Only the erase-and-blank job
        // runs on an empty buffer; every job that programs or verifies is refused.
        QTest::newRow("Program, whatever the items")
            << QStringLiteral("manual.program") << QList<int>{1, 0, 0, 0} << true;
        QTest::newRow("Auto with Program") << QStringLiteral("auto.start") << QList<int>{1, 0, 1, 0} << true;
        QTest::newRow("Auto with Verify") << QStringLiteral("operate.auto") << QList<int>{0, 0, 0, 1} << true;
        QTest::newRow("Mass production") << QStringLiteral("auto.mass") << QList<int>{1, 0, 0, 1} << true;
        QTest::newRow("Auto erasing") << QStringLiteral("auto.start") << QList<int>{1, 1, 0, 0} << false;
    }
    void jobs_on_an_empty_buffer_are_refused_but_erasing_runs()
    {
        QFETCH(QString, key);
        QFETCH(QList<int>, steps);
        QFETCH(bool, refused);
        connect_programmer();
        // Writes each row's step values into the job before the control is pressed.
        QVERIFY(window_->host()
                    .apply([&](app::job_edit& j) {
                        for (qsizetype i = 0; i < steps.size(); ++i)
                            j.job.auto_steps()[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(steps[i]);
                    })
                    .done());
        window_->log().clear();
        const std::uint32_t taken = usb_send_func_taken;
        press(key.toLatin1().constData());
        // A refused job leaves one error-coloured line, mass production off, the host not busy and
        // the taken count unchanged.
        if (refused) {
            const QList<std::pair<QString, QColor>> refusal{
                {QStringLiteral("The buffer holds no data: load a file or read a chip first !"),
                 colour_of(log_colour::ng)}};
            QCOMPARE(coloured_lines(window_->log()), refusal);
            QVERIFY(!window_->mass().on());
            QVERIFY(!window_->host().busy());
            QCOMPARE(usb_send_func_taken.load(), taken);
            return;
        }
        // An accepted job must finish with return code 0 and count one success.
        QTRY_VERIFY_WITH_TIMEOUT(usb_send_func_taken > taken && idle(), 20000);
        QCOMPARE(usb_send_func_ret.load(), 0u);
        QCOMPARE(counter("auto.success")->text(), QStringLiteral("00001"));
    }

    // The Data File field through a load, an edit, a language switch and a
    // chip read; a look at the device list keeps the read, OK blanks it.
    void the_data_file_field_follows_the_buffer()
    {
        connect_programmer();
        const QString image = qs(load_image_file().string());
        QCOMPARE(field("data.file")->text(), image);
        // The file does not reach the security registers: they stay out of the job.
        QVERIFY(!button("auto.item.security")->isChecked());
        QVERIFY(!window_->findChild<QCheckBox*>(QStringLiteral("setting.area.security"))->isChecked());
        QCOMPARE(wusb.secreg_on(), std::uint8_t{0});
        const QString file_sum = field("data.file_sum")->text();
        QVERIFY(!file_sum.isEmpty());

        // An edit keeps the file's name but adds a suffix in the current language, and it does not
        // change the file's own checksum.
        give_the_buffer_data();
        QCOMPARE(field("data.file")->text(), image + QStringLiteral(" (edited)"));
        window_->switch_language(true);
        QCOMPARE(field("data.file")->text(), image + QStringLiteral(" (已修改)"));
        QCOMPARE(field("data.file_sum")->text(), file_sum);
        window_->switch_language(false);

        // The chip reads back one bit different from a blank one.
        QVERIFY(simulator_->configure("faults", "flip addr=0x10 mask=0x01"));
        const std::uint32_t taken = usb_send_func_taken;
        press("operate.read");
        QTRY_VERIFY_WITH_TIMEOUT(usb_send_func_taken > taken && idle(), 20000);
        // The flip fault clears bit 0 of the byte at 0x10, so a blank 0xFF reads back as 0xFE.
        QCOMPARE(UserBuff[0x10], std::uint8_t{0xFE});
        // A buffer read from a chip has no file, so the file checksum field is emptied.
        QCOMPARE(field("data.file")->text(), QStringLiteral("(read from chip)"));
        QCOMPARE(field("data.file_sum")->text(), QString());
        const QString read_sum = field("data.buffer_sum")->text();

        const auto escape = [](QDialog& dialog) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &key);
        };
        // Three ways of closing the device selection without accepting it. Each must leave the
        // field, the buffer sum and the read byte as they were, and print the chip's lines again.
        // An empty action queue afterwards proves the window was actually opened.
        const std::pair<const char*, std::function<void(QDialog&)>> looks[] = {
            {"Cancel",
             [](QDialog& dialog) {
                 QTest::mouseClick(dialog.findChild<QAbstractButton*>(QStringLiteral("cancel")), Qt::LeftButton);
             }},
            {"close box", [](QDialog& dialog) { dialog.close(); }},
            {"Escape", escape},
        };
        for (const auto& [how, end] : looks) {
            dialogs_.modal_actions.push_back(end);
            action("device.select")->trigger();
            QVERIFY2(dialogs_.modal_actions.empty(), how);
            QCOMPARE(field("data.file")->text(), QStringLiteral("(read from chip)"));
            QCOMPARE(field("data.buffer_sum")->text(), read_sum);
            QCOMPARE(UserBuff[0x10], std::uint8_t{0xFE});
            QCOMPARE(log_lines_of(window_->log()).value(1), QStringLiteral("Device Type : W25Q64JV"));
        }
        // Accepting the selection blanks the buffer, so the file field empties and the buffer sum
        // changes.
        dialogs_.modal_actions.push_back([](QDialog& dialog) {
            QTest::mouseClick(dialog.findChild<QAbstractButton*>(QStringLiteral("ok")), Qt::LeftButton);
        });
        action("device.select")->trigger();
        QCOMPARE(field("data.file")->text(), QString());
        QVERIFY(field("data.buffer_sum")->text() != read_sum);
    }

    void the_production_log_names_the_file_of_each_run()
    {
        connect_programmer();
        const auto run_auto = [&] {
            const std::uint32_t taken = usb_send_func_taken;
            press("auto.start");
            QTRY_VERIFY_WITH_TIMEOUT(usb_send_func_taken > taken && idle(), 20000);
        };
        // The chip read itself writes no production line; only the two Auto runs after it do,
        // giving a header and two lines.
        press("operate.read");
        QTRY_VERIFY_WITH_TIMEOUT(usb_send_func_taken == 1 && idle(), 20000);
        run_auto();
        const fs::path image = load_image_file();
        give_the_buffer_data();
        run_auto();

        const QStringList lines = production_lines();
        QCOMPARE(lines.size(), 3);
        // A buffer read from the chip logs an empty file column; after a load and an edit, the
        // column holds the path with the edited suffix.
        QCOMPARE(lines[1].section(QLatin1Char(','), 4, 4), QString());  // read from the chip
        QCOMPARE(lines[2].section(QLatin1Char(','), 4, 4), qs(image.string()) + QStringLiteral(" (edited)"));
        QCOMPARE(lines[2].section(QLatin1Char(','), 5, 5), field("data.buffer_sum")->text());
    }

    void the_device_menu_opens_its_windows_through_the_dialog_interface()
    {
        make_window();
        QVERIFY(window_->start_up());
        // Each of the three entries must open exactly one modal through the scripted dialog
        // interface.
        for (const char* key : {"device.select", "device.detect", "device.info"})
            action(key)->trigger();
        QCOMPARE(dialogs_.modal_titles.size(), 3);
        // The selection was cancelled: the chip stays, its lines are printed again.
        QCOMPARE(field("chip.type")->text(), QStringLiteral("W25Q64JV"));
        QCOMPARE(log_lines_of(window_->log()).value(1), QStringLiteral("Device Type : W25Q64JV"));
    }

    // The NAND options entry is enabled for NAND chips only; its window has tests of its own.
    void every_other_dialog_entry_opens_its_window()
    {
        connect_programmer();
        QStringList unnamed;
        // The hook checks every modal that opens for operable controls without a name; a button's
        // caption counts as its name there.
        dialogs_.on_modal = [&unnamed](QDialog& dialog) {
            for (const QString& name : unnamed_controls(dialog, true))
                unnamed.append(dialog.windowTitle() + u'/' + name);
        };
        for (const char* key :
             {"device.config", "device.serial_number", "device.spi_speed", "device.uid", "device.offline.download",
              "edit.buffer", "programmer.usb_driver", "operate.option", "help.update", "help.about"}) {
            // Each entry must open at least one modal window.
            const auto opened = dialogs_.modal_titles.size();
            action(key)->trigger();
            QVERIFY2(dialogs_.modal_titles.size() > opened, key);
        }
        // Each file entry must ask exactly one file question.
        for (const char* key : {"file.load", "file.save", "file.open_project", "file.save_project"}) {
            const auto asked = dialogs_.files_asked.size();
            action(key)->trigger();
            QVERIFY2(dialogs_.files_asked.size() == asked + 1, key);
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u' ')));
    }

    void the_simulator_menu_changes_the_socket()
    {
        connect_programmer();
        // The simulator's menu entries are found by an object name built from their caption.
        window_->findChild<QAction*>(QStringLiteral("simulator.chip.Remove Chip"))->trigger();
        QCOMPARE(log_lines_of(window_->log()).last(), QStringLiteral("Simulated socket: empty"));
        press("operate.read_id");
        QTRY_VERIFY_WITH_TIMEOUT(usb_send_func_taken == 1 && idle(), 10000);
        QVERIFY(log_lines_of(window_->log()).contains(QStringLiteral("device id = Fail!")));
    }

    void the_status_bar_names_the_programmer_and_the_menu_moves_the_window_to_another()
    {
        // The simulator writes one trace file per programmer, named trace.txt.N, so the test can
        // see which programmer received the work.
        QVERIFY(simulator_->configure("programmers", "3"));
        const fs::path trace = dir_ / "trace.txt";
        QVERIFY(simulator_->configure("trace", trace.string()));
        connect_programmer();
        QTRY_COMPARE_WITH_TIMEOUT(programmer_shown(), QStringLiteral("1-1.1"), 10000);
        auto* use = window_->findChild<QMenu*>(QStringLiteral("programmer.use"));
        // The list fills only after aboutToShow and only once the bus has been looked at, so the
        // test waits for the three entries.
        emit use->aboutToShow();
        QTRY_COMPARE_WITH_TIMEOUT(
            entry_texts(*use), (QStringList{QStringLiteral("1-1.1"), QStringLiteral("1-1.2"), QStringLiteral("1-1.3")}),
            10000);
        QVERIFY(action("programmer.use.1-1.1")->isChecked());

        // Moving to the second programmer changes the status bar's ID. The menu's mark follows
        // only after the list is filled again.
        action("programmer.use.1-1.2")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(programmer_shown(), QStringLiteral("1-1.2"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(ready() && idle(), 10000);
        emit use->aboutToShow();
        QTRY_VERIFY_WITH_TIMEOUT(action("programmer.use.1-1.2")->isChecked(), 10000);
        QVERIFY(!action("programmer.use.1-1.1")->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 10000);  // the menu's look at the bus

        // The work lands on the programmer now in use.
        const auto trace_size = [&](int programmer) {
            return fs::file_size(fs::path(trace.string() + "." + std::to_string(programmer)));
        };
        // The erase must grow only the second programmer's trace; the first programmer's trace
        // must keep its size.
        const auto before = std::pair{trace_size(1), trace_size(2)};
        press("operate.erase");
        QTRY_VERIFY_WITH_TIMEOUT(usb_send_func_taken == 1 && idle(), 20000);
        QVERIFY(log_lines_of(window_->log()).contains(QStringLiteral("Erase OK!")));
        QCOMPARE(trace_size(1), before.first);
        QVERIFY(trace_size(2) > before.second);
    }

    // A second window, in a program of its own, works beside the first on
    // the next free programmer, and the command line beside both on a third.
    void a_window_takes_the_first_programmer_no_other_program_holds()
    {
        const fs::path state = dir_ / "state";
        QVERIFY(simulator_->configure("programmers", "3"));
        QVERIFY(simulator_->configure("state", state.string()));
        // Another process holds the first programmer, so the window must skip it and take the
        // second.
        const vnt::test::other_holder first_window("1-1.1");
        QVERIFY(first_window.holding());
        connect_programmer();
        QTRY_COMPARE_WITH_TIMEOUT(programmer_shown(), QStringLiteral("1-1.2"), 10000);
        // A replug finds the same programmer again.
        QCOMPARE(chosen_programmer(), std::string("1-1.2"));

        // The command line shares the simulator's state folder and programmer count through its
        // environment. It erases the third programmer while the window erases its own, and must
        // exit with 0.
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VNT561_SIM_PROGRAMMERS"), QStringLiteral("3"));
        environment.insert(QStringLiteral("VNT561_SIM_STATE"), qs(state.string()));
        cli.setProcessEnvironment(environment);
        cli.start(QString::fromUtf8(VNT561_CLI_PATH),
                  {QStringLiteral("--app-dir"), qs(dir_.string()), QStringLiteral("--sim"),
                   QStringLiteral("--programmer"), QStringLiteral("1-1.3"), QStringLiteral("erase")});
        press("operate.erase");
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(usb_send_func_taken == 1 && idle(), 20000);
        QVERIFY(log_lines_of(window_->log()).contains(QStringLiteral("Erase OK!")));
    }

    void a_production_log_that_cannot_be_written_stops_mass_production()
    {
        {
            // A plain file sits where the production log folder should be, so the folder cannot be
            // created.
            std::ofstream(dir_ / "production-log") << "a file where the folder should be";
        }
        connect_programmer();
        give_the_buffer_data();
        QTest::mouseClick(button("auto.mass"), Qt::LeftButton);
        // The first chip's run completes and counts, then the failed log write turns mass
        // production off with exactly one error line.
        QTRY_VERIFY_WITH_TIMEOUT(!window_->mass().on(), 20000);
        passes_.advance(600);  // the run's messages shown again below the prompt
        const QStringList lines = log_lines_of(window_->log());
        QVERIFY(lines.contains(QStringLiteral("Mass program Switch = OFF!")));
        QCOMPARE(lines.filter(QStringLiteral("Production log not written: cannot create ")).size(), 1);
        QCOMPARE(counter("auto.success")->text(), QStringLiteral("00001"));
    }

    void availability_follows_the_chip_type_data()
    {
        // One chip of each family, so availability is checked across the different layouts.
        QTest::addColumn<QString>("device");
        QTest::newRow("SPI NOR") << QStringLiteral("W25Q64JV");
        QTest::newRow("SPI NAND") << QStringLiteral("W25N01GV");
        QTest::newRow("I2C EEPROM") << QStringLiteral("24C02");
        QTest::newRow("Microwire") << QStringLiteral("AT93C46 X16");
    }
    void availability_follows_the_chip_type()
    {
        QFETCH(QString, device);
        make_window();
        QVERIFY(window_->start_up());
        const auto found = app::lookup_device(device.toStdString()).matches;
        QCOMPARE(found.size(), std::size_t{1});
        const app::device_view view = app::choose_device(found.front());
        QVERIFY(view.applied && view.availability);
        window_->show_device(view);

        // The six Auto items and the six Operate entries correspond index by index to the rows of
        // the availability model. Each control's shown, enabled and checked states must match its
        // row.
        const auto& model = *view.availability;
        const char* item_boxes[] = {"auto.item.erase",  "auto.item.blank",        "auto.item.program",
                                    "auto.item.verify", "auto.item.write_config", "auto.item.security"};
        const char* item_entries[] = {"operate.erase",  "operate.blank",        "operate.program",
                                      "operate.verify", "operate.write_config", "operate.write_security"};
        for (std::size_t i = 0; i < std::size(item_boxes); ++i) {
            const QAbstractButton* box = button(item_boxes[i]);
            QCOMPARE(!box->isHidden(), model.items[i].shown);
            QCOMPARE(box->isEnabled(), model.items[i].enabled);
            QCOMPARE(box->isChecked(), model.items[i].checked);
            QCOMPARE(action(item_entries[i])->isEnabled(), model.actions[i].enabled);
        }
        QCOMPARE(!button("manual.erase")->isHidden(), model.actions[0].shown);
        QCOMPARE(!button("manual.read_config")->isHidden(), model.read_config.shown);
        QCOMPARE(button("toolbConfig")->isEnabled(), model.config_editor.enabled);
        QCOMPARE(action("operate.read_security")->isEnabled(), model.read_security.enabled);
        QCOMPARE(action("operate.read_id")->isEnabled(), model.read_id_enabled);
        QVERIFY(button("manual.write_security")->isHidden());
        QVERIFY(button("manual.read_security")->isHidden());
        QCOMPARE(!button("setting.nand")->isHidden(), view.nand_options);
        QCOMPARE(field("chip.type")->text(), device);

        const bool i2c = wusb.chip_type() == 3;
        QCOMPARE(view.i2c_layout, i2c);
        // On the I2C layout, Program and Verify move to grid row 0; everywhere else they sit in
        // row 1.
        QCOMPARE(grid_row(button("manual.program")), i2c ? 0 : 1);  // Program and Verify move up on I2C
        QCOMPARE(grid_row(button("manual.verify")), i2c ? 0 : 1);
        if (i2c) {
            QVERIFY(button("manual.erase")->isHidden());
            QVERIFY(button("manual.blank")->isHidden());
            QVERIFY(!action("operate.read_id")->isEnabled());
            QVERIFY(!button("toolbConfig")->isEnabled());
        }
    }

    void the_language_switch_rewrites_every_caption()
    {
        make_window();
        QVERIFY(window_->start_up());
        // Chinese first, then English, so the check ends with the default language again. The
        // language byte goes into both the file header and the job, and the log keeps only the
        // switch line.
        for (const bool chinese : {true, false}) {
            window_->switch_language(chinese);
            QCOMPARE(fhead.language(), static_cast<std::uint8_t>(chinese ? 1 : 0));
            QCOMPARE(wusb.language(), static_cast<std::uint8_t>(chinese ? 1 : 0));
            QCOMPARE(log_lines_of(window_->log()),
                     QStringList{chinese ? QStringLiteral("当前语言为简体中文!")
                                         : QStringLiteral("The current language is English!")});
            // Every control listed in main_window_controls must show its caption in the current
            // language, whatever kind of control it is.
            for (const auto& [key, name, text] : main_window_controls()) {
                const QObject* control = window_->findChild<QObject*>(qs(name));
                QVERIFY2(control, name.data());
                QCOMPARE(shown_text(control), qs(chinese ? text.zh : text.en));
            }
            // The entries keep the marks they were created with.
            QVERIFY(action("language.english")->isChecked());
            QVERIFY(!action("language.chinese")->isChecked());
        }
    }

    void closing_writes_the_language_back()
    {
        make_window();
        QVERIFY(window_->start_up());
        window_->switch_language(true);
        window_->close();
        // The header's language is set to 0 before reloading the device file, so reading 1
        // afterwards proves that the close wrote it; it is set back to 0 for later tests.
        fhead.set_language(0);
        QVERIFY(LoadDeviceFile() != 0);
        QCOMPARE(fhead.language(), std::uint8_t{1});
        QVERIFY(dialogs_.messages.isEmpty());
        fhead.set_language(0);
    }

    void only_language_one_gives_chinese_captions()
    {
        // A language byte of 2 still builds English captions: only 1 selects Chinese. The byte is
        // set back to 0 afterwards.
        fhead.set_language(2);
        make_window();
        QCOMPARE(action("file.load")->text(), QStringLiteral("Load file"));
        fhead.set_language(1);
        make_window();
        QCOMPARE(action("file.load")->text(), QStringLiteral("加载文件"));
        fhead.set_language(0);
    }

    void every_control_has_an_accessible_name()
    {
        make_window();
        QVERIFY(window_->start_up());
        // In the main window, captions do not count as names, so every operable control needs an
        // explicit accessible name.
        const QStringList unnamed = unnamed_controls(*window_, false);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u' ')));
    }

    void the_status_links_go_through_the_dialog_interface()
    {
        make_window();
        auto* maker = window_->findChild<QLabel*>(QStringLiteral("status.maker"));
        // The label's HTML anchor reduces to the maker's name given in make_window.
        QCOMPARE(shown_text(maker), QStringLiteral("Maker"));
        emit maker->linkActivated(QStringLiteral("https://maker.example/"));
        emit maker->linkActivated(QString());  // no address set: nothing opens
        QCOMPARE(dialogs_.urls_opened, QList<QUrl>{QUrl(QStringLiteral("https://maker.example/"))});
    }

    void auto_items_write_the_job_block_and_the_areas()
    {
        make_window();
        QVERIFY(window_->start_up());  // W25Q64JV: registers and security registers
        QTest::mouseClick(button("auto.item.program"), Qt::LeftButton);
        QCOMPARE(wusb.auto_steps()[2], std::uint8_t{0});
        QTest::mouseClick(button("auto.item.write_config"), Qt::LeftButton);
        QCOMPARE(wusb.auto_steps()[4], std::uint8_t{1});
        QVERIFY(window_->findChild<QCheckBox*>(QStringLiteral("setting.area.status"))->isChecked());
        QTest::mouseClick(button("auto.item.security"), Qt::LeftButton);
        QCOMPARE(wusb.secreg_on(), std::uint8_t{0});
        QVERIFY(!window_->findChild<QCheckBox*>(QStringLiteral("setting.area.security"))->isChecked());

        auto* flash = window_->findChild<QCheckBox*>(QStringLiteral("setting.area.flash"));
        QCOMPARE(flash->text(), QStringLiteral("A: Flash(64 Mbit)"));
        flash->click();
        QVERIFY2(flash->isChecked(), "area A stays ticked");
        QCOMPARE(wusb.area_flash(), std::uint8_t{1});
    }

    void the_speed_list_follows_the_language_and_writes_the_clock()
    {
        make_window();
        QVERIFY(window_->start_up());
        auto* speeds = window_->findChild<QComboBox*>(QStringLiteral("setting.spi_speed.list"));
        window_->switch_language(true);
        QCOMPARE(speeds->itemText(0), qs(spi_speed_items(true)[0]));
        // Home picks the first item by keyboard, which must write that item's clock code,
        // whichever language the list shows.
        QTest::keyClick(speeds, Qt::Key_Home);  // the first item, chosen by keyboard
        QCOMPARE(wusb.spi_clock(), spi_speed_codes[0]);
        QCOMPARE(speeds->currentIndex(), 0);
        window_->switch_language(false);
        QCOMPARE(speeds->currentText(), qs(spi_speed_items(false)[0]));
    }

    void help_opens_the_manual_of_the_language_when_it_exists()
    {
        make_window();
        QVERIFY(window_->start_up());
        // The help action opens the language's manual only while the file exists. Once the file is
        // gone, triggering it opens nothing and shows no message.
        const fs::path manual = dir_ / help_file_en;
        {
            std::ofstream(manual) << "<html></html>";
        }
        action("help.content")->trigger();
        QCOMPARE(dialogs_.urls_opened, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(manual.string()))});
        fs::remove(manual);
        action("help.content")->trigger();
        QCOMPARE(dialogs_.urls_opened.size(), 1);
        QVERIFY(dialogs_.messages.isEmpty());
    }

    // Locked, only the Auto page's runs and Unlock work, whatever a chip
    // change offers; the lock outlives the window; only its password lifts it.
    void a_locked_window_runs_the_auto_page_only_until_its_password_unlocks()
    {
        make_window();
        QVERIFY(window_->start_up());
        load_image_file();
        // Two different passwords are refused with a message and leave the window unlocked.
        answer_password({QStringLiteral("Line 3"), QStringLiteral("Line 4")});
        action("file.lock")->trigger();
        QCOMPARE(dialogs_.messages.size(), 1);
        QCOMPARE(dialogs_.messages[0].text, QStringLiteral("The two passwords differ: the window is not locked."));
        QVERIFY(action("file.load")->isEnabled());

        answer_password({QStringLiteral("Line 3"), QStringLiteral("Line 3")});
        action("file.lock")->trigger();
        QCOMPARE(dialogs_.modal_titles.last(), QStringLiteral("Lock for Production"));
        // The locked state: a title with the locked suffix, the locked-out controls refusing, the
        // Auto page's runs, Unlock, Exit and Help still enabled, and the Auto page shown.
        const auto check_locked = [this](const QString& title) {
            QVERIFY2(window_->windowTitle().startsWith(QStringLiteral("VNT-561B [64GB] V2.30 - Locked for Production") +
                                                       title),
                     qPrintable(window_->windowTitle()));
            locked_out_controls_refuse();
            for (const char* key : {"auto.start", "auto.mass", "toolbHelp"})
                QVERIFY2(button(key)->isEnabled(), key);
            for (const char* key : {"operate.auto", "operate.mass", "file.unlock", "file.exit", "help.content"})
                QVERIFY2(action(key)->isEnabled(), key);
            QVERIFY(window_->findChild<QSpinBox*>(QStringLiteral("auto.stop_after.value"))->isEnabled());
            auto* pages = window_->findChild<QTabWidget*>(QStringLiteral("tabControl1"));
            QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tab.auto"));
        };
        check_locked(QStringLiteral(" - image.bin  File Checksum: "));
        QVERIFY(log_lines_of(window_->log()).last().startsWith(QStringLiteral("Locked for production")));
        // The settings store only a pbkdf2-sha256 hash of the password, never the password text
        // itself.
        const std::string kept = settings_text();
        QVERIFY2(kept.find("Line 3") == std::string::npos, kept.c_str());
        QVERIFY2(kept.find("production_lock = pbkdf2-sha256$") != std::string::npos, kept.c_str());

        // A chip change offers its operations, the lock still keeps them off.
        const auto found = app::lookup_device("W25N01GV").matches;
        QCOMPARE(found.size(), std::size_t{1});
        window_->show_device(app::choose_device(found.front()));
        QVERIFY(!action("operate.erase")->isEnabled());
        QVERIFY(!action("device.nand")->isEnabled());

        // The lock is kept in the settings, so a new window starts locked. Its buffer is blank, so
        // the title carries no file part.
        make_window();  // a restart on the same settings: the buffer starts blank
        QVERIFY(window_->start_up());
        check_locked({});

        dialogs_.messages.clear();
        answer_password({QStringLiteral("line 3")});
        action("file.unlock")->trigger();
        QCOMPARE(dialogs_.modal_titles.last(), QStringLiteral("Unlock"));
        QCOMPARE(dialogs_.messages.size(), 1);
        QCOMPARE(dialogs_.messages[0].text, QStringLiteral("Wrong password: the window stays locked."));
        check_locked({});
        QCOMPARE(settings_text(), kept);

        answer_password({QStringLiteral("Line 3")});
        action("file.unlock")->trigger();
        QCOMPARE(window_->windowTitle(), QStringLiteral("VNT-561B [64GB] V2.30"));
        for (const char* key : {"file.load", "file.save", "device.select", "edit.buffer", "file.lock"})
            QVERIFY2(action(key)->isEnabled(), key);
        QVERIFY(window_->findChild<QWidget*>(QStringLiteral("tab.manual"))->isEnabled());
        QVERIFY(!action("file.unlock")->isEnabled());
    }

    // Alt and a menu's letter, or F10, open the menus in both languages; a
    // shortcut runs its operation; Tab passes the read-only fields by.
    void the_keyboard_reaches_the_menus_and_the_operations()
    {
        connect_programmer();
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // Sixty Tab presses from the Manual page's erase button must reach more than ten buttons
        // and never stop on a read-only field.
        button("manual.erase")->setFocus();
        QStringList read_only_reached;
        int buttons_reached = 0;
        for (int step = 0; step < 60; ++step) {
            QTest::keyClick(window_.get(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            buttons_reached += qobject_cast<QAbstractButton*>(focused) ? 1 : 0;
            if (auto* field = qobject_cast<QLineEdit*>(focused); field && field->isReadOnly())
                read_only_reached << field->objectName();
        }
        QVERIFY(buttons_reached > 10);
        QVERIFY2(read_only_reached.isEmpty(), qPrintable(read_only_reached.join(u' ')));

        // Returns the object name of the popup that the key opened, or an empty string, and closes
        // the popup so the next key starts from the window.
        const auto opened_by = [this](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            QTest::keyClick(window_.get(), key, modifiers);
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            const QString name = popup ? popup->objectName() : QString();
            if (popup)
                popup->close();
            return name;
        };
        for (const bool chinese : {false, true}) {
            window_->switch_language(chinese);
            // F10 and the Alt letters open the same menus in both languages.
            QCOMPARE(opened_by(Qt::Key_F10, Qt::NoModifier), QStringLiteral("file"));
            const std::pair<Qt::Key, const char*> mnemonics[] = {
                {Qt::Key_F, "file"},    {Qt::Key_E, "edit"}, {Qt::Key_P, "programmer"}, {Qt::Key_D, "device"},
                {Qt::Key_O, "operate"}, {Qt::Key_H, "help"}, {Qt::Key_L, "language"},
            };
            for (const auto& [letter, menu] : mnemonics)
                QCOMPARE(opened_by(letter, Qt::AltModifier), QString::fromLatin1(menu));
        }
        window_->switch_language(false);

        QCOMPARE(action("operate.program")->shortcut(), QKeySequence(Qt::Key_F4));
        QCOMPARE(button("manual.program")->toolTip(), QStringLiteral("Program (F4)"));
        QCOMPARE(button("toolbLoad")->toolTip(), QStringLiteral("Load (Ctrl+O)"));
        QVERIFY(action("operate.read_id")->isEnabled());
        const std::uint32_t taken = usb_send_func_taken;
        // F9 must run the read-ID command, which the code then confirms.
        QTest::keyClick(window_.get(), Qt::Key_F9);
        QTRY_VERIFY_WITH_TIMEOUT(usb_send_func_taken > taken && idle(), 10000);
        QCOMPARE(usb_send_func_bank.load(), std::uint32_t{cmd_read_id});
    }

private:
    // The one file of the production log, line by line.
    QStringList production_lines() const
    {
        // Exactly one file is expected in the log folder. Any other count returns an empty list,
        // so the callers' size checks fail.
        std::vector<fs::path> files;
        for (const auto& file : fs::directory_iterator(dir_ / "production-log"))
            files.push_back(file.path());
        if (files.size() != 1)
            return {};
        std::ifstream in(files.front());
        QStringList lines;
        for (std::string line; std::getline(in, line);)
            lines << QString::fromStdString(line).trimmed();
        return lines;
    }
    // The next password window is filled in with `fields` (password, then
    // again) and OK.
    void answer_password(const QStringList& fields)
    {
        // The queued action fills the window's line edits in the order findChildren returns them,
        // checking that each hides its input. The queued Accepted result then closes the window as
        // if OK were clicked.
        dialogs_.modal_actions.push_back([fields](QDialog& dialog) {
            const QList<QLineEdit*> boxes = dialog.findChildren<QLineEdit*>();
            QCOMPARE(boxes.size(), fields.size());
            for (qsizetype i = 0; i < fields.size(); ++i) {
                QCOMPARE(boxes[i]->echoMode(), QLineEdit::NoEcho);
                QTest::keyClicks(boxes[i], fields[i]);
            }
        });
        dialogs_.modal_results.push_back(QDialog::Accepted);
    }
    std::string settings_text() const
    {
        std::ifstream in(dir_ / settings_file_relative);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The controls the lock takes away ask nothing and open nothing.
    void locked_out_controls_refuse()
    {
        // The disabled actions are triggered anyway. The unchanged counts of file questions and
        // opened windows confirm that nothing reacted to them.
        const auto asked = dialogs_.files_asked.size();
        const auto opened = dialogs_.modal_titles.size();
        for (const char* key : {"file.load", "file.save", "file.open_project", "file.save_project", "file.lock",
                                "edit.buffer", "device.select", "device.detect", "device.config",
                                "device.serial_number", "device.offline.download", "device.nand", "device.uid",
                                "operate.option", "operate.erase", "operate.program", "operate.read", "help.update"}) {
            QVERIFY2(!action(key)->isEnabled(), key);
            action(key)->trigger();
        }
        for (const char* key : {"toolbLoad", "toolbSave", "toolbBuff", "toolbDevice", "toolbConfig", "toolbOption",
                                "auto.item.program", "auto.unprotect"})
            QVERIFY2(!button(key)->isEnabled(), key);
        for (const char* page : {"tab.manual", "tab.setting"})
            QVERIFY2(!window_->findChild<QWidget*>(QString::fromLatin1(page))->isEnabled(), page);
        QCOMPARE(dialogs_.files_asked.size(), asked);
        QCOMPARE(dialogs_.modal_titles.size(), opened);
    }
    // An image file loaded through the Load file entry.
    fs::path load_image_file()
    {
        const fs::path image = dir_ / "image.bin";
        // A 4 KiB image of 0x5A bytes, returned through the queued file answer when Load file is
        // triggered.
        std::ofstream(image, std::ios::binary) << std::string(0x1000, '\x5A');
        dialogs_.file_answers.push_back(file_answer{qs(image.string()), 0});
        action("file.load")->trigger();
        return image;
    }
    // An edit by hand, shown as the buffer editor's closing shows it.
    void give_the_buffer_data()
    {
        // Setting byte 0 to 0x12 leaves the buffer no longer blank, which the jobs that program or
        // verify need.
        QVERIFY(window_->host()
                    .edit_image([](app::job_edit& j) {
                        j.image[0] = 0x12;
                        return true;
                    })
                    .done());
        window_->model().changed(app::window_change::data_fields);
    }
    void connect_programmer()
    {
        make_window();
        QVERIFY(window_->start_up());
        // Waits for a connected programmer with its description, then for idle, so each test
        // starts with no exchange under way.
        QTRY_VERIFY_WITH_TIMEOUT(ready() && window_->programmer(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 10000);
    }
    QString programmer_shown() const
    {
        return window_->findChild<QLabel*>(QStringLiteral("status.programmer.id"))->text();
    }
    static QStringList entry_texts(const QMenu& menu)
    {
        QStringList texts;
        for (const QAction* entry : menu.actions())
            texts << entry->text();
        return texts;
    }
    // Ready means connected, with no refusal pending from the host's change interface.
    bool ready() const { return window_->host().connected() && !window_->host().changes().refusal(); }
    // No command, exchange or message batch is under way.
    bool idle() const
    {
        // The message list must also have every message shown, so the log holds all lines before a
        // test reads it.
        return !window_->host().command_pending() && !window_->host().busy() && !window_->host().batch_open() &&
               msglist.count() == msglist.shown();
    }
    // Clicks a menu entry or page button, enabled for the test whatever the chip allows.
    void press(const char* key)
    {
        // The control is enabled first, because the chip's availability may have disabled it. Menu
        // entries are looked up before page buttons.
        if (QAction* entry = action(key)) {
            entry->setEnabled(true);
            entry->trigger();
        } else {
            button(key)->setEnabled(true);
            QTest::mouseClick(button(key), Qt::LeftButton);
        }
    }
    // Lets the window's passes run one mass-production tick at a time until
    // `done`, without waiting for the ticks' time; false when it has not come
    // within `timeout_ms`. Between ticks the helper thread's queries, the
    // worker and the connection monitor (on its own clock) take their turn.
    bool passes_until(const std::function<bool()>& done, int timeout_ms = 20000)
    {
        // The deadline is in real time. Each round fires one mass-production tick of passes, and
        // qWait(1) gives other threads and Qt's own timers a real moment to run.
        for (const QDeadlineTimer deadline(timeout_ms); !deadline.hasExpired();) {
            if (done())
                return true;
            passes_.advance(mass_tick_ms);
            QTest::qWait(1);
        }
        return done();
    }
    QString result_word() const { return window_->findChild<QLabel*>(QStringLiteral("auto.result.word"))->text(); }
    QLineEdit* counter(const char* key) const
    {
        return window_->findChild<QLineEdit*>(QString::fromLatin1(key) + QStringLiteral(".value"));
    }
    void make_window()
    {
        // The old window is destroyed before the new one is made, so its timers leave the pass
        // clock's list first. The maker links have no mail address.
        window_.reset();
        window_ = std::make_unique<main_window>(
            dialogs_, clock_, maker_links{QStringLiteral("Maker"), QStringLiteral("https://maker.example/"), QString()},
            passes_);
    }
    QLineEdit* field(const char* caption_key) const
    {
        return window_->findChild<QLineEdit*>(QString::fromLatin1(caption_key) + QStringLiteral(".value"));
    }
    QAbstractButton* button(const char* key) const
    {
        return window_->findChild<QAbstractButton*>(QString::fromLatin1(key));
    }
    QAction* action(const char* key) const { return window_->findChild<QAction*>(QString::fromLatin1(key)); }
    static int grid_row(QWidget* control)
    {
        // Reads the control's row from the grid layout of its parent widget.
        auto* grid = qobject_cast<QGridLayout*>(control->parentWidget()->layout());
        int row = -1, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(control), &row, &column, &rows, &columns);
        return row;
    }

    fs::path dir_;
    std::optional<app::simulator_control> simulator_;
    steady_engine_clock clock_;
    // The members are destroyed in reverse order, so the window goes before the pass clock and the
    // dialogs it refers to.
    test_pass_clock passes_;
    testing::scripted_dialogs dialogs_;
    std::unique_ptr<main_window> window_;
};

QTEST_MAIN(main_window_test)
#include "main_window_test.moc"
