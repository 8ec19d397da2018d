// The data dialogs on the simulated programmer with scripted file dialogs:
// image files in and out, projects, and the buffer editor on a large chip.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app/data_file_fields.h"
#include "app/models/buffer_editor_model.h"
#include "app/tests/engine_fixture.h"
#include "core/byte_text.h"
#include "core/globals.h"
#include "files/hex_writer.h"
#include "files/project_file.h"
#include "ui/common/testing/scripted_dialogs.h"
#include "ui/common/testing/told_changes.h"
#include "ui/common/window_services.h"
#include "ui/data_dialogs/buffer_editor_dialog.h"
#include "ui/data_dialogs/buffer_pane_view.h"
#include "ui/data_dialogs/file_dialogs.h"

namespace vnt::ui {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> file_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

app::data_file_fields shown_data_file() { return app::data_file_shown(app::buffer_origin(), false); }

class DataDialogs : public app::test::host_fixture {
protected:
    void SetUp() override
    {
        host_fixture::SetUp();
        app::image_buffer_editor().editor().go_to(0);  // the editor reopens where the last test left it
    }

    // Queues one answer for the scripted asker; in the Load dialog filter 0 is the Bin filter and
    // 1 the Intel Hex filter.
    void answer_file(const fs::path& path, qsizetype filter_index = 0)
    {
        asker.file_answers.push_back(file_answer{QString::fromStdString(path.string()), filter_index});
    }
    // Matches a whole line's text exactly, not a part of it.
    bool logged_text(const std::string& text) const
    {
        return std::ranges::any_of(window_log, [&](const log_line& l) { return l.text == text; });
    }
    void select(const char* chip) { ASSERT_TRUE(changes.choose_device(device(chip)).done()) << chip; }

    // Members are built in this order: the model needs the host, `refreshed` records the model's
    // change notices, and `services` refers to the asker, the host and the model, with a log that
    // appends to window_log.
    testing::scripted_dialogs asker;
    log_lines window_log;
    app::window_model model{host};
    testing::told_changes refreshed{model};
    window_services services{nullptr, host, asker, [this](const log_line& line) { window_log.push_back(line); }, model};
};

// The editor window with the operator's mouse and keys.
class editor_at_hand {
public:
    explicit editor_at_hand(window_services& services) : dialog(services)
    {
        // Sizing to the hint gives the panes a real geometry, so data_position and char_position
        // point inside them.
        dialog.resize(dialog.sizeHint());
        // Found by the object name "panes"; the helpers below use this pointer directly.
        panes = dialog.findChild<buffer_pane_view*>(QStringLiteral("panes"));
    }

    // The press goes straight to the panes with both local and global positions, as a left-button
    // click.
    void click(QPoint at)
    {
        QMouseEvent press(QEvent::MouseButtonPress, at, panes->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(panes, &press);
    }
    // One KeyPress per character, carrying text only and no key code, which is what the panes
    // read.
    void type(const QString& keys)
    {
        for (const QChar key : keys) {
            QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QApplication::sendEvent(panes, &event);
        }
    }
    void press(const char* button) { dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click(); }
    void trigger(const char* action) { dialog.findChild<QAction*>(QString::fromLatin1(action))->trigger(); }
    // A label of that name is looked for first; otherwise the named line edit is read.
    QString text_of(const char* name) const
    {
        if (auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name)))
            return label->text();
        return dialog.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }
    // Read from the shared editor model, not from the widgets.
    std::uint32_t first_shown() const { return app::image_buffer_editor().editor().first_address(); }

    buffer_editor_dialog dialog;
    buffer_pane_view* panes = nullptr;
};

// Fills a line edit of the next modal window and answers it.
void answer_modal(testing::scripted_dialogs& asker, const std::vector<std::pair<const char*, QString>>& fields,
                  int result, const char* press = nullptr)
{
    // The action fills the named edits of the next modal dialog and may click a button in it; the
    // value pushed at the same time onto modal_results is what that dialog's exec then yields.
    asker.modal_actions.push_back([fields, press](QDialog& dialog) {
        for (const auto& [name, text] : fields)
            dialog.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(text);
        if (press)
            dialog.findChild<QPushButton*>(QString::fromLatin1(press))->click();
    });
    asker.modal_results.push_back(result);
}

TEST_F(DataDialogs, HexImageLoadedEditedInTheEditorAndSavedAsBinary)
{
    const fs::path source = file("image.hex");
    // Only the first 0x1000 bytes are written to the hex file; the rest stay 0xFF, so the expected
    // image equals the buffer after the load.
    std::vector<std::uint8_t> image(0x20000, 0xFF);
    for (std::size_t i = 0; i < 0x1000; ++i)
        image[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_EQ(write_hex_image(source, std::span(image).first(0x1000)), std::nullopt);

    // Filter 1 makes the load read Intel Hex.
    answer_file(source, 1);
    open_load_file(services);
    ASSERT_EQ(asker.files_asked.size(), 1);
    EXPECT_EQ(asker.files_asked[0].title, "open ");
    EXPECT_EQ(asker.files_asked[0].name_filters,
              (QStringList{"Bin files (*.bin)", "Intel Hex files (*.hex)", "All files (*)"}));
    EXPECT_TRUE(logged_text("loadFile Size = 0x0000 1000"));
    EXPECT_EQ(shown_data_file().data_file, source.string());
    EXPECT_FALSE(shown_data_file().file_sum_text.empty());
    // Exactly these two notices: a plain load does not refresh the job items.
    EXPECT_EQ(refreshed, (std::vector{app::window_change::data_fields, app::window_change::buffer_sum}));

    {
        editor_at_hand editor(services);
        editor.click(editor.panes->data_position(1, 2 * 3 + 1));  // the first digit of byte 0x12
        EXPECT_EQ(editor.text_of("address"), " 0000 0012");
        // "a" and "5" fill both digits of 0x12 and move the caret to 0x13; "g" is then ignored.
        editor.type("a5g");
        image[0x12] = 0xA5;
        EXPECT_EQ(UserBuff[0x12], 0xA5);
        EXPECT_EQ(editor.text_of("address"), " 0000 0013");
        EXPECT_EQ(UserBuff[0x13], image[0x13]) << "a key that is no digit changes nothing";
    }
    // The editor is gone when its block ends; the data file name then carries the edited mark.
    EXPECT_EQ(shown_data_file().data_file, source.string() + " (edited)");

    // Filter 0 is binary, so the bare name is written as copy.bin, holding all 0x20000 bytes of
    // the expected image.
    answer_file(file("copy"), 0);
    open_save_file(services);
    EXPECT_EQ(asker.files_asked.back().directory, QString::fromStdString(file("").parent_path().string()))
        << "the image dialogs open where the last image was";
    EXPECT_EQ(file_bytes(file("copy.bin")), image);
}

TEST_F(DataDialogs, ALoadThatFailsOrDoesNotFitKeepsTheBufferTheFieldsAndTheJob)
{
    // A first load that takes, so there are fields, a buffer and a job for the failing loads to
    // keep.
    std::ofstream(file("old.bin"), std::ios::binary) << std::string(0x100, '\x11');
    answer_file(file("old.bin"));
    open_load_file(services);
    ASSERT_EQ(shown_data_file().data_file, file("old.bin").string());
    const auto fields = shown_data_file();
    // Chip plus 0x1000 bytes of the buffer, covering the security-register area, so a failed load
    // that wrote there is caught too.
    const std::vector<std::uint8_t> image(UserBuff.begin(), UserBuff.begin() + wusb.chip_size() + 0x1000);
    const std::vector<std::uint8_t> job(wusb.bytes().begin(), wusb.bytes().end());

    // big.bin is one byte beyond the chip and its security registers together.
    const std::size_t capacity = std::size_t{devi.chip_size()} + devi.secreg_size();
    std::ofstream(file("checksum.hex"), std::ios::binary) << ":0100000011EE\r\n:0100010022DD\r\n:00000001FF\r\n";
    std::ofstream(file("big.bin"), std::ios::binary) << std::string(capacity + 1, '\x22');
    const struct {
        const char* name;
        qsizetype filter_index;
        const char* reason;
    } cases[] = {
        {"missing.bin", 0, "The file cannot be opened or read"},
        {"checksum.hex", 1, "HEX line 2: wrong record checksum"},
        {"big.bin", 0, "The file exceeds the chip storage space !"},
    };
    // Each failure must log exactly its reason and then the fail line, both in the ng colour,
    // refresh nothing and leave the fields, the buffer and the job bytes as they were.
    for (const auto& c : cases) {
        refreshed.clear();
        window_log.clear();
        answer_file(file(c.name), c.filter_index);
        open_load_file(services);
        EXPECT_EQ(window_log, (log_lines{{log_colour::ng, c.reason}, {log_colour::ng, "loadFile = fail !"}})) << c.name;
        EXPECT_TRUE(refreshed.empty()) << c.name;
        EXPECT_EQ(shown_data_file().data_file, fields.data_file) << c.name;
        EXPECT_EQ(shown_data_file().file_sum_text, fields.file_sum_text) << c.name;
        EXPECT_TRUE(std::equal(image.begin(), image.end(), UserBuff.begin())) << c.name;
        EXPECT_TRUE(std::ranges::equal(wusb.bytes(), job)) << c.name;
    }

    window_log.clear();
    // While a command holds the session the load is refused with one ng line; the claim is
    // released before asserting, so a failure does not leave it held.
    ASSERT_FALSE(changes.claim_for_command());
    answer_file(file("old.bin"), 0);
    open_load_file(services);
    changes.release_claim();
    ASSERT_EQ(window_log.size(), 1u);
    EXPECT_EQ(window_log[0].colour, log_colour::ng);

    // No answer is queued, so the asker gives none: the operator's cancel, which logs nothing.
    open_load_file(services);  // the operator cancels
    EXPECT_EQ(window_log.size(), 1u);
}

TEST_F(DataDialogs, AHexFileChosenUnderTheBinaryFilterIsReadAsHex)
{
    std::vector<std::uint8_t> image(0x800);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 3);
    // Hex records in a file named .bin: under the Bin filter the loader spots them and reads the
    // file as hex.
    ASSERT_EQ(write_hex_image(file("old-tool.bin"), image), std::nullopt);

    answer_file(file("old-tool.bin"), 0);
    open_load_file(services);
    EXPECT_TRUE(logged_text("The file starts with an Intel HEX record: read as HEX"));
    EXPECT_TRUE(logged_text("loadFile Size = 0x0000 0800"));
    EXPECT_TRUE(std::equal(image.begin(), image.end(), UserBuff.begin()));
    EXPECT_EQ(shown_data_file().data_file, file("old-tool.bin").string());
}

TEST_F(DataDialogs, ProjectSavedHeadlessOpensWithItsStateAndACorruptOneChangesNothing)
{
    wusb.set_language(0);
    wusb.set_sn_step(0x5A5A);  // an option the project keeps
    std::fill_n(UserBuff.begin(), 0x100, 0x11);
    const fs::path project = file("job.V5P");
    // Saved without any dialog; the save reports a single log line.
    ASSERT_EQ(vnt::save_project(project).size(), 1u);
    std::vector<std::uint8_t> corrupt = file_bytes(project);
    // Flips one bit 100 bytes into the file's tail, so the copy must be refused as corrupt.
    corrupt[corrupt.size() - project_tail_size + 100] ^= 1;
    std::ofstream(file("corrupt.V5P"), std::ios::binary)
        .write(reinterpret_cast<const char*>(corrupt.data()), static_cast<std::streamsize>(corrupt.size()));

    // A different chip and step are made current so that opening the project has to restore both.
    select("W25Q64JV");
    wusb.set_sn_step(1);
    answer_file(project);
    const auto shown = open_project(services);
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(shown->applied);
    EXPECT_EQ(asker.files_asked.back().name_filters, QStringList{"Tarvel V5P files (*.V5P)"});
    EXPECT_EQ(field_text(devi.name()), "A25L010 [SOP8]") << "the project's chip is current";
    EXPECT_EQ(wusb.sn_step(), 0x5A5Au);
    // The buffer is back as saved: 0x11 through 0xFF, and 0xFF just past.
    EXPECT_EQ(UserBuff[0xFF], 0x11);
    EXPECT_EQ(UserBuff[0x100], 0xFF);
    EXPECT_EQ(shown_data_file().data_file, project.string());

    // A corrupt project must return nothing and leave the job, the buffer and the fields as the
    // good one left them.
    const std::vector<std::uint8_t> job_before(wusb.bytes().begin(), wusb.bytes().end());
    const auto fields_before = shown_data_file();
    answer_file(file("corrupt.V5P"));
    EXPECT_FALSE(open_project(services).has_value());
    EXPECT_TRUE(logged_text("loadFile = fail !"));
    EXPECT_TRUE(std::ranges::equal(wusb.bytes(), job_before));
    EXPECT_EQ(UserBuff[0xFF], 0x11);
    EXPECT_EQ(shown_data_file().data_file, fields_before.data_file);
}

TEST_F(DataDialogs, ProjectSavedThroughTheDialogGetsItsExtension)
{
    answer_file(file("line1"));
    save_project(services);
    EXPECT_EQ(asker.files_asked.back().title, "Save");
    // The ".V5P" extension is added to the bare name, and the file holds the chip's bytes plus the
    // trailer.
    EXPECT_EQ(fs::file_size(file("line1.V5P")), wusb.chip_size() + project_trailer_size);
}

TEST_F(DataDialogs, EditsWaitWhileACommandHoldsTheBuffer)
{
    editor_at_hand editor(services);
    UserBuff[0] = 0x00;
    editor.click(editor.panes->data_position(0, 1));
    // With a command holding the buffer the typed digit is refused: the byte stays, the status
    // line says why, and one line is logged.
    ASSERT_FALSE(changes.claim_for_command());
    editor.type("F");
    EXPECT_EQ(UserBuff[0], 0x00);
    EXPECT_FALSE(editor.text_of("status").isEmpty());
    EXPECT_EQ(window_log.size(), 1u);
    changes.release_claim();
    // After the release the same key edits: "F" as the first digit of 0x00 gives 0xF0.
    editor.type("F");
    EXPECT_EQ(UserBuff[0], 0xF0);
}

class LargeChip : public DataDialogs {
protected:
    void SetUp() override
    {
        DataDialogs::SetUp();
        select("MX66L1G45G");
        ASSERT_EQ(wusb.chip_size(), 128u << 20);
        // No chip of this size in the database has security registers: give it some.
        wusb.set_secreg_size(768);
        wusb.set_secreg_on(1);
    }
};

// The view starts at the 16-byte line holding the address: 0x1234567 shows from 0x1234560, with
// the caret on 0x1234567 itself.
TEST_F(LargeChip, GotoFillAndCopy)
{
    editor_at_hand editor(services);
    answer_modal(asker, {{"address", "  0123 4567"}}, QDialog::Accepted);
    editor.trigger("goto");
    EXPECT_EQ(asker.modal_titles.back(), "Goto Address");
    EXPECT_EQ(editor.first_shown(), 0x1234560u);
    EXPECT_EQ(editor.dialog.findChild<QScrollBar*>()->value(), 0x1234560);
    EXPECT_EQ(editor.text_of("address"), " 0123 4567") << "the caret on the byte asked for";
    editor.type("AB");
    EXPECT_EQ(UserBuff[0x1234567], 0xAB);

    answer_modal(asker, {{"address", "  0000 0100"}}, QDialog::Rejected);
    editor.trigger("goto");
    EXPECT_EQ(editor.first_shown(), 0x1234560u) << "Cancel leaves the view";

    // Beyond the chip the view is held at its last 256 bytes, 0x8000000 - 256 = 0x7FFFF00, with
    // the caret on the first of them.
    answer_modal(asker, {{"address", "  FFFF FFFF"}}, QDialog::Accepted);
    editor.trigger("goto");
    EXPECT_EQ(editor.first_shown(), (128u << 20) - 256) << "beyond the chip: its last bytes";
    EXPECT_EQ(editor.text_of("address"), " 07FF FF00");

    // Fill covers the whole chip, from byte 0 to its last byte.
    answer_modal(asker, {{"value", "00"}}, QDialog::Accepted);
    editor.trigger("fill");
    EXPECT_EQ(UserBuff[0], 0x00);
    EXPECT_EQ(UserBuff[(128u << 20) - 1], 0x00);
    answer_modal(asker, {}, QDialog::Accepted);  // the preset "FF"
    editor.trigger("fill");
    EXPECT_EQ(UserBuff[(128u << 20) - 1], 0xFF);

    UserBuff[0x7000000] = 0x42;
    QString status;
    // The first copy's target 0x7000008 lies inside the source 0x7000000-0x7000010; the dialog
    // shows an error status and stays open, so the second OK, with a lower-case target near the
    // chip's end, runs the copy.
    asker.modal_actions.push_back([&](QDialog& dialog) {
        const auto set = [&](const char* name, const char* text) {
            dialog.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromLatin1(text));
        };
        set("start", "0700 0000");
        set("end", "0700 0010");
        set("target", "0700 0008");
        dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click();
        status = dialog.findChild<QLabel*>(QStringLiteral("status"))->text();
        set("target", "07ff fff8");
        dialog.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    editor.trigger("copy");
    EXPECT_EQ(status, "Object Address Error!");
    EXPECT_EQ(UserBuff[0x7FFFFF8], 0x42) << "the second copy ran";
}

TEST_F(LargeChip, FindAndCompareWithAFile)
{
    // Only the two markers differ from 0xFF, so each search can land nowhere else.
    std::fill_n(UserBuff.begin(), 128u << 20, 0xFF);
    const char marker[] = "VNT-MARK";
    std::copy_n(marker, 8, UserBuff.begin() + 0x5000000);
    std::copy_n(marker, 8, UserBuff.begin() + 0x6000010);

    editor_at_hand editor(services);
    editor.dialog.findChild<QLineEdit*>(QStringLiteral("find_text"))->setText("56 4E 54");
    // "Next" from the start finds the first marker, then the second.
    editor.press("find.next");
    EXPECT_EQ(editor.text_of("status"), "Found at 0500 0000H");
    EXPECT_EQ(editor.first_shown(), 0x5000000u);
    editor.press("find.next");
    EXPECT_EQ(editor.text_of("status"), "Found at 0600 0010H");
    // Kind 1 searches text; "Previous" from the second marker finds "MARK" four bytes into the
    // first one, 0x5000004.
    editor.dialog.findChild<QComboBox*>(QStringLiteral("find_kind"))->setCurrentIndex(1);
    editor.dialog.findChild<QLineEdit*>(QStringLiteral("find_text"))->setText("MARK");
    editor.press("find.previous");
    EXPECT_EQ(editor.text_of("status"), "Found at 0500 0004H");

    // A binary file of the first 1 MiB with two bytes changed.
    std::vector<std::uint8_t> content(UserBuff.begin(), UserBuff.begin() + (1u << 20));
    content[0x10] = 0;
    content[0xFFFFF] = 0;
    const fs::path reference = file("reference.bin");
    std::ofstream(reference, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    answer_file(reference, 0);
    editor.trigger("compare");
    // The status gives how many bytes differ and where the current one is; the caret goes to it.
    EXPECT_EQ(editor.text_of("status"), "2 bytes differ, this one at 0000 0010H");
    EXPECT_EQ(editor.text_of("address"), " 0000 0010");
    editor.press("compare.next");
    EXPECT_EQ(editor.text_of("status"), "2 bytes differ, this one at 000F FFFFH");
}

TEST_F(LargeChip, ScrollBarWheelAndTabsKeepTheViewInsideItsRange)
{
    editor_at_hand editor(services);
    auto* scroll = editor.dialog.findChild<QScrollBar*>();
    // The bar's top is the last 256-byte view, 0x8000000 - 256.
    EXPECT_EQ(scroll->maximum(), static_cast<int>((128u << 20) - 256));
    scroll->setValue(0x101);
    EXPECT_EQ(editor.first_shown(), 0x110u) << "one arrow step forward moves a line";
    EXPECT_EQ(editor.text_of("address"), " 0000 0110");
    // An angle delta of -240 is two 120-unit notches down, which moves two lines: 0x110 + 0x20 =
    // 0x130.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor.panes, &wheel);
    EXPECT_EQ(editor.first_shown(), 0x130u);

    auto* tabs = editor.dialog.findChild<QTabBar*>();
    ASSERT_EQ(tabs->count(), 2);
    // The second tab shows the 768 security-register bytes after the chip, 0x8000000-0x80002FF,
    // and the bar's range starts there.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(editor.first_shown(), 128u << 20);
    EXPECT_EQ(editor.text_of("security_range"), "Security Registers: 0800 0000-0800 02FF");
    EXPECT_EQ(scroll->minimum(), static_cast<int>(128u << 20));
}

TEST_F(DataDialogs, KeysGoToThePaneClickedLastAsTheModeAllows)
{
    editor_at_hand editor(services);
    std::fill_n(UserBuff.begin(), 0x40, 0x00);
    auto* mode = editor.dialog.findChild<QComboBox*>(QStringLiteral("mode"));
    EXPECT_EQ(mode->currentText(), "Edit") << "the mode the editor opens in";

    // Typed text in the mode box falls back to the current mode and adds no item.
    mode->setCurrentText("anything");
    emit mode->lineEdit()->editingFinished();
    EXPECT_EQ(mode->currentText(), "Edit");
    EXPECT_EQ(mode->count(), 2) << "a typed text adds no item";
    editor.click(editor.panes->char_position(2, 4));
    editor.type("Zy");
    EXPECT_EQ(UserBuff[0x24], 'Z');
    EXPECT_EQ(UserBuff[0x25], 'y');
    // Typing "1" as the second digit of 'Z' (0x5A) gives 0x51.
    editor.click(editor.panes->data_position(2, 4 * 3 + 2));  // the second digit of the same byte
    editor.type("1");
    EXPECT_EQ(UserBuff[0x24], 0x51);

    // Item 1 is the read-only mode; typing then changes nothing.
    emit mode->activated(1);
    EXPECT_EQ(mode->currentText(), "View(Read Only)");
    editor.type("00");
    EXPECT_EQ(UserBuff[0x25], 'y') << "read-only";
}

TEST_F(DataDialogs, ClosingTheEditorShowsTheDataFileAndRecomputesTheBufferChecksum)
{
    // The editor opens as a modal window; the scripted asker closes it at once.
    open_buffer_editor(services);
    EXPECT_EQ(asker.modal_titles.back(), "Data Buffer");
    EXPECT_EQ(refreshed, std::vector{app::window_change::data_fields}) << "the data fields include the buffer checksum";
}

}  // namespace
}  // namespace vnt::ui
