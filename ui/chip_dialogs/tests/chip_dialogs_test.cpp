/*
 * Tests the device selection window, the info, read-ID and pins dialogs, and the maker badge. Each
 * test drives controls found by object name and checks what they show and the answer or selection
 * result they give. SelectDevice opens the window over a started-up data tree on a steady clock.
 * Searches go in as single edits, and run_until pumps the event loop until the window's
 * timer-driven fill shows the expected lists. After the window, applying its result checks the
 * session's device, the job block and the database file's stored selection. The answer dialogs
 * have each named button clicked, and are also closed to check the default answer.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTest>

#include <algorithm>
#include <set>

#include "app/image_origin.h"
#include "app/tests/app_fixture.h"
#include "core/byte_text.h"
#include "core/globals.h"
#include "core/wusb.h"
#include "engine/tests/sim_fixture.h"
#include "files/image_rules.h"
#include "ui/chip_dialogs/dialog_text.h"
#include "ui/chip_dialogs/info_dialog.h"
#include "ui/chip_dialogs/maker_badge.h"
#include "ui/chip_dialogs/pins_dialog.h"
#include "ui/chip_dialogs/read_id_dialog.h"
#include "ui/chip_dialogs/select_device_dialog.h"
#include "ui/common/testing/scripted_dialogs.h"

namespace vnt::ui {
namespace {

using names = QStringList;

// Reads the rows through the view's model, so the maker list comes out in the proxy's sorted
// order.
QStringList shown(const QListView* list)
{
    QStringList rows;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        rows << list->model()->index(row, 0).data().toString();
    }
    return rows;
}

// Gives an empty string when the list has no current item.
QString highlighted(const QListView* list) { return list->currentIndex().data().toString(); }

class SelectDevice : public app::test::data_tree_test {
protected:
    void SetUp() override
    {
        data_tree_test::SetUp();
        ASSERT_TRUE(app::start_up().device.applied);
        open();
    }

    // Replaces any earlier window, which unique_ptr destroys.
    void open() { dialog = std::make_unique<select_device_dialog>(clock, false); }

    template <typename T>
    T* control(const char* name)
    {
        // A missing control is a non-fatal failure. The caller then gets nullptr.
        auto* found = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QListView* makers() { return control<QListView>("manufacturers"); }
    QListView* devices() { return control<QListView>("devices"); }

    // One edit of the box, as a paste would make it.
    void paste_search(const QString& text)
    {
        // selectAll followed by insert makes textEdited fire once with the whole text.
        // QTest::keyClicks, by contrast, fires once per key.
        auto* box = control<QLineEdit>("search");
        box->selectAll();
        box->insert(text);
    }

    // Runs the window's timers until `done` holds (at most two seconds).
    template <typename Done>
    bool run_until(Done done)
    {
        // Each round processes events for up to 20 ms. The final done() is returned, so a timeout
        // reads as false.
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 2000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
    }

    steady_engine_clock clock;
    std::unique_ptr<select_device_dialog> dialog;
};

TEST_F(SelectDevice, OpensOnTheCurrentChip)
{
    EXPECT_EQ(shown(makers()), names{"Winbond"});
    EXPECT_EQ(shown(devices()), names{"W25Q64JV [SOP8]"});
    EXPECT_EQ(highlighted(devices()), "W25Q64JV [SOP8]");
    // On opening, the search box holds the current chip's full listed name.
    EXPECT_EQ(control<QLineEdit>("search")->text(), "W25Q64JV [SOP8]");
    auto* spi_nor = dialog->findChild<QButtonGroup*>()->button(static_cast<int>(device_filter::spi_nor));
    EXPECT_TRUE(spi_nor->isChecked());
    EXPECT_EQ(dialog->findChild<maker_badge*>()->maker(), "Winbond");
}

TEST_F(SelectDevice, SearchListsTheMakersThenFillsTheFirstAndConfirmingSelectsTheLastMatch)
{
    paste_search("25q64");
    EXPECT_EQ(control<QLineEdit>("search")->text(), "25Q64") << "the box shows upper case";
    const names expected_makers{"Boya Micro", "DOUQI", "EON cFeon", "FIDELIX", "Fudan Microelect",
                                "GigaDevice", "PUYA",  "Winbond",   "Zetta"};
    EXPECT_EQ(shown(makers()), expected_makers);
    // The makers are listed and the first one highlighted straight after the edit. Its devices
    // arrive later, through the timer.
    EXPECT_EQ(highlighted(makers()), "Boya Micro");

    const names boya{"BH25Q64AS [SOP8]", "BY25Q64AS [SOP8]"};
    ASSERT_TRUE(run_until([&] { return shown(devices()) == boya; })) << shown(devices()).join(", ").toStdString();
    EXPECT_EQ(highlighted(devices()), "BY25Q64AS [SOP8]") << "the last match";
    EXPECT_EQ(dialog->findChild<maker_badge*>()->maker(), "Boya Micro");

    // The operator picks the other one, then confirms.
    devices()->setCurrentIndex(devices()->model()->index(0, 0));
    // setCurrentIndex emits currentChanged, which reaches click_device just as an operator's pick
    // would.
    control<QPushButton>("ok")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(dialog->result_of_selection(), selection_result::confirmed);
    const app::device_view view = app::apply_selection(dialog->result_of_selection());
    ASSERT_TRUE(view.applied);
    EXPECT_EQ(view.panel.manufacturer, "Boya Micro");
    EXPECT_EQ(view.panel.type_name, "BH25Q64AS");
    EXPECT_EQ(field_text(devi.name()), "BH25Q64AS [SOP8]");
    EXPECT_EQ(field_text(wusb.device_name()), "BH25Q64AS [SOP8]") << "the job block follows";
    // The selection the database file keeps for the next start.
    fhead_def stored;
    // Reads the header record at the start of device_buff.
    stored.assign(std::span(device_buff).first(fhead_def::record_size));
    EXPECT_EQ(stored.sel_device_offset(), device("BH25Q64AS").device_offset);
}

TEST_F(SelectDevice, TypingAtNormalSpeedListsThePartsOfTheWholeText)
{
    vnt::test::manual_clock typing_clock;
    // This clock moves only when the test calls pause_ms, so the window's timer stays due until
    // the test advances it.
    dialog = std::make_unique<select_device_dialog>(typing_clock, false);
    auto* box = control<QLineEdit>("search");
    box->selectAll();
    // One textEdited per key. The first key is searched on its own, before the rest have arrived.
    QTest::keyClicks(box, QStringLiteral("w25n01"));
    EXPECT_EQ(box->text(), "W25N01");
    const auto all_w25n01 = [&] {
        const QStringList listed = shown(devices());
        return !listed.isEmpty() &&
               std::ranges::all_of(listed, [](const QString& name) { return name.startsWith("W25N01"); });
    };
    EXPECT_FALSE(all_w25n01()) << "the first key searched for \"W\"";
    // The re-arm after the last key, then the fill.
    const bool listed = run_until([&] {
        // Each round moves the clock 50 ms, the window's longest poll wait, then lets events run.
        typing_clock.pause_ms(50);
        return all_w25n01() && highlighted(makers()) == "Winbond";
    });
    ASSERT_TRUE(listed) << shown(devices()).join(", ").toStdString();
    EXPECT_EQ(shown(makers()), names{"Winbond"});
}

TEST_F(SelectDevice, CancelEscapeAndCloseKeepTheCurrentChipAndAChipRead)
{
    const struct {
        const char* how;
        std::function<void()> end;
        selection_result result;
    } cases[] = {
        {"Cancel", [this] { control<QPushButton>("cancel")->click(); }, selection_result::cancelled},
        {"Escape",
         [this] {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(dialog.get(), &escape);
         },
         selection_result::closed},
        {"close box", [this] { dialog->close(); }, selection_result::closed},
    };
    // An unsaved read of the chip.
    std::fill_n(UserBuff.begin(), 0x100, std::uint8_t{0x42});
    // The buffer holds a chip read. Each way of leaving the window must leave the buffer's bytes,
    // checksum and origin as they are.
    app::note_chip_read();
    const std::string read_sum = userDataCheckSum();
    for (const auto& c : cases) {
        // A new window for each case, each searching for a chip other than the current one.
        open();
        paste_search("AT24C02");
        ASSERT_TRUE(run_until([&] { return shown(devices()) == names{"AT24C02 [SOP8]"}; })) << c.how;
        c.end();
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << c.how;
        EXPECT_EQ(dialog->result_of_selection(), c.result) << c.how;
        const app::device_view view = app::apply_selection(dialog->result_of_selection());
        EXPECT_EQ(view.panel.type_name, "W25Q64JV") << c.how;
        EXPECT_EQ(field_text(devi.name()), "W25Q64JV [SOP8]") << c.how;
        EXPECT_EQ(UserBuff[0xFF], 0x42) << c.how;
        EXPECT_EQ(view.buffer_sum_text, read_sum) << c.how;
        EXPECT_EQ(app::buffer_origin().source, app::image_source::chip) << c.how;
    }
}

TEST_F(SelectDevice, EachFilterListsOnlyMakersWithADeviceOfThatType)
{
    // The expected makers come straight from the database: any maker with a device whose chip type
    // equals the filter's enum value.
    const auto database = app::database_devices();
    for (const device_filter filter : {device_filter::spi_nor, device_filter::spi_nand, device_filter::i2c_eeprom,
                                       device_filter::microwire, device_filter::mcu}) {
        std::set<QString> expected;
        for (const auto& entry : database) {
            if (entry.record.chip_type() == static_cast<std::uint8_t>(filter)) {
                expected.insert(QString::fromStdString(entry.manuf_name));
            }
        }
        // The button's click emits idClicked, which is the path an operator's click takes.
        dialog->findChild<QButtonGroup*>()->button(static_cast<int>(filter))->click();
        const QStringList listed = shown(makers());
        EXPECT_EQ(std::set<QString>(listed.begin(), listed.end()), expected) << filter_caption(filter);
        // Checks the order the maker proxy sorts by: maker_name_before.
        EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(), [](const QString& a, const QString& b) {
            return maker_name_before(a.toStdString(), b.toStdString());
        })) << filter_caption(filter);
        // A filter click leaves the search box empty.
        EXPECT_TRUE(control<QLineEdit>("search")->text().isEmpty());

        // A click on a listed maker shows only its devices of that type.
        if (listed.isEmpty()) {
            // A filter with no makers has nothing to click.
            continue;
        }
        makers()->setCurrentIndex(makers()->model()->index(0, 0));
        for (const QString& name : shown(devices())) {
            const auto found = std::ranges::find_if(database, [&](const app::device_entry& entry) {
                return entry.manuf_name == listed.front().toStdString() &&
                       app::record_name(entry.record) == name.toStdString();
            });
            ASSERT_NE(found, database.end()) << name.toStdString();
            EXPECT_EQ(found->record.chip_type(), static_cast<std::uint8_t>(filter)) << name.toStdString();
        }
        // After the maker click the first device is current. With no devices, both sides are empty
        // strings.
        EXPECT_EQ(highlighted(devices()), shown(devices()).value(0));
    }
}

TEST_F(SelectDevice, DoubleClickConfirms)
{
    paste_search("AT93C46 X8");
    ASSERT_TRUE(run_until([&] { return shown(devices()) == names{"AT93C46 X8 [SOP8]"}; }));
    const QModelIndex entry = devices()->model()->index(0, 0);
    // Emitted directly; double_click_device accepts because the model reports it finished.
    emit devices()->doubleClicked(entry);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(app::apply_selection(dialog->result_of_selection()).panel.type_name, "AT93C46 X8");
}

class InfoDialog : public app::test::data_tree_test {
protected:
    void SetUp() override
    {
        data_tree_test::SetUp();
        ASSERT_TRUE(app::start_up().device.applied);
    }
};

TEST_F(InfoDialog, ShowsThePictureOfTheChipFamily)
{
    const struct {
        const char* device;
        std::uint8_t pins;  // 0: as recorded
        pinout_picture picture;
    } cases[] = {
        {"W25Q64JV", 0, pinout_picture::spi_8},       {"W25Q64JV", 16, pinout_picture::spi_16},
        {"W25N01GV", 0, pinout_picture::spi_8},       {"AT24C02", 0, pinout_picture::eeprom_24},
        {"AT93C46 X8", 0, pinout_picture::eeprom_93},
    };
    for (const auto& c : cases) {
        app::device_entry entry = device(c.device);
        // Only the 16-pin case changes the recorded pin count, and that change alone switches the
        // picture to spi_16.
        if (c.pins != 0) {
            entry.record.set_pin_count(c.pins);
        }
        manuf_def maker;
        maker.assign(std::span(device_buff).subspan(entry.manuf_offset, manuf_def::record_size));
        const info_dialog dialog(device_info(maker, entry.record, 33), false);
        EXPECT_EQ(dialog.picture(), c.picture) << c.device;
        // The manufacturer field shows the name after one leading space.
        EXPECT_EQ(dialog.findChild<QLineEdit*>("manufacturer")->text().toStdString(), " " + entry.manuf_name);
        EXPECT_EQ(dialog.findChild<maker_badge*>()->maker().toStdString(), entry.manuf_name);
    }
}

TEST(MakerBadge, EachNameKeepsItsOwnColourAndNoNameShowsThePlaceholder)
{
    const auto render = [](const QString& maker) {
        // Renders into a transparent 140 by 56 image, so two renders of the same name compare
        // pixel for pixel.
        QImage image(140, 56, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint_maker_badge(painter, QRectF(image.rect()), maker);
        return image;
    };
    EXPECT_NE(badge_colour("Winbond"), badge_colour("Winbond2"));
    EXPECT_EQ(render("Zetta"), render("Zetta"));
    EXPECT_NE(render("Zetta"), render("PUYA"));
    // The placeholder is grey; a badge has its colour behind the name.
    const QColor placeholder = render("").pixelColor(70, 10);
    // A saturation of 0 means the placeholder pixel is grey. 60 is the least saturation expected
    // near the right edge of a named badge.
    EXPECT_EQ(placeholder.saturation(), 0);
    EXPECT_GT(render("Zetta").pixelColor(130, 10).saturation(), 60);
}

TEST(ReadIdDialog, EachButtonGivesItsAnswerAndClosingAnswersEnd)
{
    // A read ID with no database ID, so all three buttons, Save included, are enabled.
    const id_question no_id_yet{0xEF4017, 0, true};
    const struct {
        const char* button;
        id_answer answer;
    } cases[] = {{"end", id_answer::end}, {"skip", id_answer::skip}, {"save", id_answer::save}};
    for (const auto& c : cases) {
        read_id_dialog dialog(no_id_yet, false);
        dialog.findChild<QPushButton*>(c.button)->click();
        EXPECT_EQ(dialog.answer(), c.answer) << c.button;
        EXPECT_EQ(id_answer_of(dialog.result()), c.answer) << c.button;
    }
    read_id_dialog closed(no_id_yet, true);
    // close() from a shown window goes through reject, so the result code is Rejected, which
    // id_answer_of maps to END.
    closed.show();
    closed.close();
    EXPECT_EQ(closed.answer(), id_answer::end);
    // The read ID is shown as two groups of four hex digits: 0xEF4017 gives "00EF 4017".
    EXPECT_EQ(closed.findChild<QLineEdit*>("read_id")->text(), "00EF 4017");
    // This dialog was built with chinese set to true, so its title is the Chinese caption.
    EXPECT_EQ(closed.windowTitle(), "读芯片ID");
}

TEST(ReadIdDialog, SaveOnlyWhileTheDatabaseHoldsNoId)
{
    // Save depends on the database ID alone: it is enabled for 0 and disabled for 0xC84017.
    EXPECT_TRUE(read_id_dialog({0xEF4017, 0, true}, false).findChild<QPushButton*>("save")->isEnabled());
    EXPECT_FALSE(read_id_dialog({0xEF4017, 0xC84017, false}, false).findChild<QPushButton*>("save")->isEnabled());
}

TEST(ReadIdDialog, AnUnreadIdAnswersEndWithoutAsking)
{
    testing::scripted_dialogs asker;
    asker.modal_results = {static_cast<int>(id_answer::save)};
    // The scripted Save answer is never taken: an unread ID gives END, and no window is recorded.
    EXPECT_EQ(ask_id_mismatch(asker, {id_not_read, 0, true}, false, nullptr), id_answer::end);
    EXPECT_TRUE(asker.modal_titles.isEmpty());
}

TEST(PinsDialog, MarkersFollowThePinMap)
{
    const QColor green = colour_of(marker_colour(pin_marker::ok));
    const QColor red = colour_of(marker_colour(pin_marker::open_circuit));
    const QColor grey = colour_of(marker_colour(pin_marker::unused));

    // SPI 8 pins, bit 2 (pin 3, /WP) open.
    pins_dialog open_pin({0xFB, 1, 8}, false);
    // With bit 2 clear in 0xFB, pin 3 is red and the other seven pins are green.
    const auto* socket = open_pin.findChild<socket_view*>();
    EXPECT_EQ(socket->pin_colour(3), red);
    for (const int pin : {1, 2, 4, 5, 6, 7, 8}) {
        EXPECT_EQ(socket->pin_colour(static_cast<std::uint8_t>(pin)), green) << pin;
    }
    EXPECT_TRUE(open_pin.findChild<QLineEdit*>("no_chip")->text().isEmpty());

    // 16 pins: bit 6 is pin 1; the NC pins are not used.
    const pins_dialog wide_dialog({0xBF, 1, 16}, false);
    // In 0xBF only bit 6 is clear. Pins 4 and 12 are grey because they are not used.
    const auto* wide = wide_dialog.findChild<socket_view*>();
    EXPECT_EQ(wide->pin_colour(1), red);
    EXPECT_EQ(wide->pin_colour(7), green);
    EXPECT_EQ(wide->pin_colour(4), grey);
    EXPECT_EQ(wide->pin_colour(12), grey);

    // An empty 24-series socket: only ground answers.
    pins_dialog empty({0x08, 3, 8}, true);
    // With only ground answering, the window shows the Chinese no-chip note, and pin 4's marker is
    // red.
    EXPECT_EQ(empty.findChild<QLineEdit*>("no_chip")->text(), "无芯片!");
    EXPECT_EQ(empty.findChild<socket_view*>()->pin_colour(4), red);
}

TEST(PinsDialog, EachButtonGivesItsAnswerAndClosingAnswersCancel)
{
    const pins_question question{0xFB, 1, 8};
    const struct {
        const char* button;
        pins_answer answer;
    } cases[] = {{"retest", pins_answer::retest}, {"cancel", pins_answer::cancel}, {"ignore", pins_answer::ignore}};
    for (const auto& c : cases) {
        pins_dialog dialog(question, false);
        dialog.findChild<QPushButton*>(c.button)->click();
        EXPECT_EQ(dialog.answer(), c.answer) << c.button;
        EXPECT_EQ(pins_answer_of(dialog.result()), c.answer) << c.button;
    }
    pins_dialog closed(question, false);
    closed.show();
    closed.close();
    // Closing without a button is taken as Cancel.
    EXPECT_EQ(closed.answer(), pins_answer::cancel);
}

}  // namespace
}  // namespace vnt::ui
