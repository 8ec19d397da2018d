// The detection window and the Device menu's openers over the running
// engine on the simulator; the test's thread plays the window thread and
// runs the controller's news passes.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/models/window_model.h"
#include "app/tests/engine_fixture.h"
#include "core/byte_text.h"
#include "core/globals.h"
#include "engine/texts.h"
#include "ui/chip_dialogs/chip_detection_dialog.h"
#include "ui/chip_dialogs/dialog_text.h"
#include "ui/chip_dialogs/pins_dialog.h"
#include "ui/chip_dialogs/select_device_dialog.h"
#include "ui/common/testing/scripted_dialogs.h"
#include "ui/common/window_services.h"

namespace vnt::ui {
namespace {

// window_services is given a null parent, the fixture's host, the scripted asker, a logger that
// appends to window_log, and the window model.
class ChipDetection : public app::test::host_fixture {
protected:
    // News passes until the controller's helper is idle again.
    void settle()
    {
        // Each round collects the host's news and stops once the helper is no longer busy. If that
        // never happens within eventually's limit, the test fails.
        ASSERT_TRUE(app::test::eventually([&] {
            collect(host.news());
            return !host.busy();
        }));
    }

    QStringList listed(const chip_detection_dialog& dialog) const
    {
        QStringList names;
        // Reads the rows of the detection window's "devices" list widget, top to bottom.
        const auto* list = dialog.findChild<QListWidget*>("devices");
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text();
        return names;
    }

    testing::scripted_dialogs asker;
    log_lines window_log;
    app::window_model model{host};
    // Declared after asker, window_log and model because services is built from all three, and
    // members are built in declaration order.
    window_services services{nullptr, host, asker, [this](const log_line& line) { window_log.push_back(line); }, model};
};

TEST_F(ChipDetection, ListsTheChipInTheSocketWithoutBlockingAndADoubleClickSelectsIt)
{
    ASSERT_TRUE(changes.choose_device(device("W25Q64JV")).done());
    start_engine();
    chip_detection_dialog dialog(services, clock);
    // The check comes straight after construction: the opening query is already running on the
    // helper, and the constructor does not wait for it.
    EXPECT_TRUE(dialog.state().busy()) << "the opening query runs on the helper";
    settle();
    EXPECT_EQ(dialog.findChild<QLineEdit*>("status")->text().toStdString(), txt::detect_connected.en);
    auto* detect = dialog.findChild<QPushButton*>("detect");
    ASSERT_TRUE(detect->isEnabled());

    // The programmer refuses to open the chip a few times: the click returns at once.
    sim().set("faults", "refuse on=init count=3");
    // The click starts detection on the helper and returns. While the simulator's three refusals
    // play out, the button is disabled and the cursor shows busy.
    detect->click();
    EXPECT_TRUE(host.busy());
    EXPECT_FALSE(detect->isEnabled());
    EXPECT_EQ(dialog.cursor().shape(), Qt::BusyCursor);
    settle();
    const QString small = QString::fromStdString(app::record_name(device(app::test::small_chip).record));
    EXPECT_EQ(listed(dialog), QStringList{small});
    EXPECT_EQ(dialog.findChild<QLineEdit*>("read_id")->text(), "0037 3011");
    EXPECT_TRUE(detect->isEnabled());

    auto* list = dialog.findChild<QListWidget*>("devices");
    // Emitted directly, so the test does not depend on where the row sits on screen.
    emit list->itemDoubleClicked(list->item(0));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(dialog.chosen());
    EXPECT_EQ(dialog.chosen()->panel.type_name, app::test::small_chip);
    EXPECT_EQ(field_text(devi.name()), small.toStdString());
}

TEST_F(ChipDetection, AnEepromOpensWithDevectDisabled)
{
    ASSERT_TRUE(changes.choose_device(device("AT24C02")).done());
    start_engine();
    chip_detection_dialog dialog(services, clock);
    settle();
    EXPECT_FALSE(dialog.findChild<QPushButton*>("detect")->isEnabled());
    EXPECT_EQ(dialog.findChild<QLineEdit*>("status")->text().toStdString(), txt::detect_select_spi.en);
}

TEST_F(ChipDetection, AnOutcomeAfterTheWindowClosedGoesNowhere)
{
    start_engine();
    {
        chip_detection_dialog dialog(services, clock);
        settle();
        dialog.findChild<QPushButton*>("detect")->click();
        // The window is rejected while detection is still running, and destroyed at the end of the
        // block. The settle that follows lets the outcome arrive with no window left to receive
        // it.
        dialog.reject();
    }
    settle();
    EXPECT_FALSE(changes.refusal()) << "the session is free again";
}

TEST_F(ChipDetection, SelectionIsRefusedWhileACommandIsUnderWay)
{
    start_engine();
    ASSERT_FALSE(host.run(cmd_erase));
    // While the erase runs, open_select_device returns nothing before any window opens. No modal
    // title is recorded, and exactly one refusal line reaches the log.
    EXPECT_FALSE(open_select_device(services, clock));
    EXPECT_TRUE(asker.modal_titles.isEmpty());
    ASSERT_EQ(window_log.size(), 1u);
    EXPECT_EQ(window_log[0].text, txt::refuse_pending.en);
    // Waits for the erase to finish, so that the session accepts changes again.
    ASSERT_TRUE(app::test::eventually([&] {
        collect(host.news());
        return finished.has_value();
    }));

    // Closed without a choice: the chip stays, and the change still runs.
    const auto view = open_select_device(services, clock);
    // This time the window opens once. The scripted asker closes it without a choice.
    EXPECT_EQ(asker.modal_titles.size(), 1);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->applied);
    EXPECT_EQ(view->panel.type_name, app::test::small_chip);
}

class ReadPins : public app::test::host_fixture {
protected:
    testing::scripted_dialogs asker;
};

TEST_F(ReadPins, TheWindowOpensWhateverTheResultAndShowsOnlyAMapTheCommandMeasured)
{
    const QColor red = colour_of(marker_colour(pin_marker::open_circuit));
    const QColor grey = colour_of(marker_colour(pin_marker::unused));
    QString note;
    QColor pin_3;
    asker.on_modal = [&](QDialog& window) {
        note = window.findChild<QLineEdit*>("no_chip")->text();
        pin_3 = window.findChild<socket_view*>()->pin_colour(3);
    };
    // If the window used this stored map, pin 3 would be red. The first two cases expect grey,
    // where the command did not measure the pins.
    last_pin_map = 0xFB;  // kept from an earlier test: pin 3 open
    struct read_case {
        std::uint8_t check_pins;
        std::int32_t result;
        QString note;
        QColor pin_3;
    };
    // Measuring is off; measuring is on but the result is 2; measuring is on and the result is 0.
    // Only the last case shows the map and no "not measured" note.
    for (const auto& c : {read_case{0, 0, "Pins not measured", grey}, read_case{1, 2, "Pins not measured", grey},
                          read_case{1, 0, "", red}}) {
        ASSERT_TRUE(changes.apply([&] { wusb.set_check_pins(c.check_pins); }).done());
        const auto opened = asker.modal_titles.size();
        // Every case opens the window exactly once. The return is false because the scripted asker
        // does not answer ReTest.
        EXPECT_FALSE(show_read_pins(asker, host, c.result, nullptr));
        EXPECT_EQ(asker.modal_titles.size(), opened + 1) << "result " << c.result;
        EXPECT_EQ(note, c.note) << int{c.check_pins} << " result " << c.result;
        EXPECT_EQ(pin_3, c.pin_3) << int{c.check_pins} << " result " << c.result;
    }
    // The scripted answer is the ReTest code, so show_read_pins reports that the command should
    // run again.
    asker.modal_results = {static_cast<int>(pins_answer::retest)};
    EXPECT_TRUE(show_read_pins(asker, host, 0, nullptr)) << "ReTest runs the command again";
}

}  // namespace
}  // namespace vnt::ui
