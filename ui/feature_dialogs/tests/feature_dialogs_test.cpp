// The chip-feature windows offscreen on the programmer simulator, with the
// session and controller a main window holds and scripted dialogs.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <openssl/sha.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/tests/engine_fixture.h"
#include "core/globals.h"
#include "features/partition_table.h"
#include "features/uid_encryption.h"
#include "link/cusb.h"
#include "ui/common/testing/scripted_dialogs.h"
#include "ui/common/testing/told_changes.h"
#include "ui/common/window_services.h"
#include "ui/feature_dialogs/nand_options_dialog.h"
#include "ui/feature_dialogs/partition_entry_dialog.h"
#include "ui/feature_dialogs/register_editor_dialog.h"
#include "ui/feature_dialogs/serial_number_dialog.h"
#include "ui/feature_dialogs/uid_encryption_dialog.h"

namespace vnt::ui {
namespace {

namespace fs = std::filesystem;
using bytes = std::vector<std::uint8_t>;

constexpr const char* register_chip = "W25Q64JV";
// Handed to the simulator's chip setting, so the device chosen by name is matched by a simulated
// part with three registers and a known UID.
constexpr const char* register_sim_chip =
    "nor:size=8M,id=EF4017,regs=3,cfg=000200,secreg=768,uid=0102030405060708090A0B0C0D0E0F10";

// Reads two hex characters per byte. A trailing odd character is dropped, so "0A1" gives {0x0A}; a
// non-hex pair makes std::stoi throw.
bytes hex_bytes(const std::string& text)
{
    bytes out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

class FeatureDialogs : public app::test::host_fixture {
protected:
    void SetUp() override
    {
        host_fixture::SetUp();
        // The trace file lives in the fixture's file area; tracing stays off until start_trace().
        trace_ = file("trace.txt");
        // The job block outlives a test; no partitions to start with.
        ASSERT_TRUE(changes.apply([] { store_partitions(wusb, {}); }).done());
        // One-line boxes are told apart from standard messages by a "notice" line edit. Each one
        // shown is recorded as "title: text".
        asker.on_modal = [this](QDialog& window) {
            if (const auto* field = window.findChild<QLineEdit*>(QStringLiteral("notice")))
                notices << window.windowTitle() + QStringLiteral(": ") + field->text();
        };
    }

    // The texts of the two-line box, title first.
    static QStringList two_line_texts(const QDialog& box)
    {
        // The title comes first, then every label's trimmed text in findChildren order.
        QStringList texts{box.windowTitle()};
        for (const auto* line : box.findChildren<QLabel*>())
            texts << line->text().trimmed();
        return texts;
    }

    void use_register_chip()
    {
        // The simulated chip is set before the device is chosen and the engine starts, so the
        // engine meets the matching part.
        sim().set("chip", register_sim_chip);
        ASSERT_TRUE(changes.choose_device(device(register_chip)).done());
        start_engine();
    }

    template <typename T>
    static T* control(const QWidget& window, const char* name)
    {
        // A missing control is reported with its name as a test failure, and null is returned.
        T* found = window.findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static void click(const QWidget& window, const char* name) { control<QAbstractButton>(window, name)->click(); }

    // setText emits neither textEdited nor editingFinished, so both are emitted by hand. Handlers
    // wired to either signal then run as if a user had typed.
    static void type(QLineEdit* box, const QString& text)
    {
        box->setText(text);
        Q_EMIT box->textEdited(text);
        Q_EMIT box->editingFinished();
    }

    // setCurrentIndex does not emit activated, so it is emitted by hand to reach the dialog's
    // handler.
    static void choose(QComboBox* list, int item)
    {
        list->setCurrentIndex(item);
        Q_EMIT list->activated(item);
    }

    bool logged(std::string_view text) const
    {
        // Matches a substring of any line the window services' log sink collected in shown.
        return std::ranges::any_of(shown,
                                   [&](const log_line& line) { return line.text.find(text) != std::string::npos; });
    }

    void start_trace() { sim().set("trace", trace_.string()); }

    // The host's writes since start_trace(), each as its bytes.
    std::vector<bytes> traced_writes()
    {
        // Tracing is switched off before the file is read. Each line is read as direction,
        // endpoint, count and hex data, and only OUT lines are kept.
        sim().set("trace", "");
        std::vector<bytes> out;
        std::ifstream in(trace_);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string direction, endpoint, count, data;
            fields >> direction >> endpoint >> count >> data;
            if (direction == "OUT")
                out.push_back(hex_bytes(data));
        }
        return out;
    }

    // The job block as the last preparation sent it.
    bytes sent_job_block()
    {
        // The last write exactly one record in size is taken as the job block; with none, the
        // result is empty.
        bytes last;
        for (const bytes& write : traced_writes())
            if (write.size() == wusb_def::record_size)
                last = write;
        return last;
    }

    testing::scripted_dialogs asker;
    QStringList notices;  // the one-line boxes shown, "title: text"
    log_lines shown;
    app::window_model model{host};
    testing::told_changes refreshed{model};
    // Log lines from the windows are collected in shown for logged().
    window_services services{nullptr, host, asker, [this](const log_line& line) { shown.push_back(line); }, model};

private:
    fs::path trace_;
};

// ---- register editor ----

TEST_F(FeatureDialogs, RegisterPickerChangesTheJobBlockAndWriteConfigSendsIt)
{
    use_register_chip();
    register_editor_dialog dialog(services, {});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Config Option"));
    for (std::size_t grid = 0; grid < config_grids; ++grid)
        EXPECT_FALSE(dialog.grid_view(grid)->isHidden()) << grid;

    // Defaults first give a known base to OR the picked bits into.
    click(dialog, "default");
    const std::uint8_t defaults = wusb.cfg_bytes()[0];
    QTableView* grid = dialog.grid_view(0);
    // Rows 0 and 7 are bits 7 and 0, since row 0 is labelled S7. Picking 1 on both raises the byte
    // by 0x81 over the defaults.
    for (const int row : {0, 7}) {
        Q_EMIT grid->clicked(grid->model()->index(row, 2));
        ASSERT_NE(dialog.picker(), nullptr);
        choose(dialog.picker(), 1);
    }
    const auto expected = static_cast<std::uint8_t>(defaults | 0x81);
    EXPECT_EQ(wusb.cfg_bytes()[0], expected);
    // The header shows the byte as two uppercase hex digits; 0x81 reads "81".
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(),
              QStringLiteral("%1").arg(expected, 2, 16, QLatin1Char('0')).toUpper());
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("S7"));

    // Cancel keeps the edit; the opener then refreshes the Setting page.
    click(dialog, "cancel");
    EXPECT_EQ(wusb.cfg_bytes()[0], expected);

    // Only traffic from the write-config command is traced, so the register bytes can be found in
    // its writes.
    start_trace();
    run(cmd_write_config);
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(finished->result, 0u);
    bool written = false;
    for (const bytes& write : traced_writes()) {
        // The write carrying the registers is the 64-byte one with 1 at byte 6 and obj_write_cfg
        // at byte 28. The three register bytes follow from byte 32.
        if (write.size() == 64 && write[6] == 1 && write[28] == obj_write_cfg) {
            EXPECT_EQ(write[32], expected);
            EXPECT_EQ(write[33], wusb.cfg_bytes()[1]);
            EXPECT_EQ(write[34], wusb.cfg_bytes()[2]);
            written = true;
        }
    }
    EXPECT_TRUE(written);
}

TEST_F(FeatureDialogs, RegisterEditorSaysWhatTheBitsProtect)
{
    use_register_chip();
    register_editor_dialog dialog(services, {});
    click(dialog, "default");
    const auto* protection = control<QLineEdit>(dialog, "protection");
    EXPECT_EQ(protection->text(), QStringLiteral("no block protected"));
    QTableView* grid = dialog.grid_view(0);
    Q_EMIT grid->clicked(grid->model()->index(3, 2));  // S4: BP2
    choose(dialog.picker(), 1);
    EXPECT_EQ(protection->text(), QStringLiteral("upper 1/8 protected: 700000-7FFFFF"));
    // The protection line's accessible name follows its text.
    EXPECT_EQ(protection->accessibleName(), protection->text());
    click(dialog, "default");
    EXPECT_EQ(protection->text(), QStringLiteral("no block protected"));
}

TEST_F(FeatureDialogs, RegisterEditorTakesTheCallersTitleAndCollapses)
{
    use_register_chip();
    // The caller's title is used exactly, trailing space included.
    register_editor_dialog dialog(services, "device Config ");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("device Config "));
    const int expanded = dialog.grid_view(1)->height();
    // Toggle names count from 1, so toggle2 folds and unfolds grid 1. The second click must
    // restore the full height.
    click(dialog, "toggle2");
    EXPECT_LT(dialog.grid_view(1)->height(), expanded);
    click(dialog, "toggle2");
    EXPECT_EQ(dialog.grid_view(1)->height(), expanded);

    // The opener shows the window modally through the scripted asker and then reports a single
    // Setting page change.
    open_register_editor(services);
    EXPECT_EQ(asker.modal_titles, QList<QString>{QStringLiteral("Config Option")});
    EXPECT_EQ(refreshed, std::vector<app::window_change>{app::window_change::setting_page});
}

TEST_F(FeatureDialogs, ChipWithoutRegistersShowsNoRows)
{
    // Without use_register_chip the default device has no registers. Every grid's panel and the
    // protection line stay hidden.
    register_editor_dialog dialog(services, {});
    for (std::size_t grid = 0; grid < config_grids; ++grid)
        EXPECT_TRUE(dialog.grid_view(grid)->parentWidget()->isHidden()) << grid;
    EXPECT_TRUE(control<QLineEdit>(dialog, "protection")->isHidden());
}

// ---- serial numbers ----

TEST_F(FeatureDialogs, SerialNumberSettingsTravelInTheJobBlock)
{
    use_register_chip();
    serial_number_dialog dialog(services);
    click(dialog, "enable");
    choose(control<QComboBox>(dialog, "width"), 3);  // 4 bytes
    type(control<QLineEdit>(dialog, "address"), QStringLiteral("0000 1000"));
    type(control<QLineEdit>(dialog, "step"), QStringLiteral("5"));
    type(control<QLineEdit>(dialog, "quantity"), QStringLiteral("77"));
    // Lowercase digits are shown in uppercase after the redraw.
    type(control<QLineEdit>(dialog, "byte0"), QStringLiteral("a5"));
    EXPECT_EQ(control<QLineEdit>(dialog, "byte0")->text(), QStringLiteral("A5"));
    EXPECT_TRUE(control<QLineEdit>(dialog, "byte3")->isEnabled());
    EXPECT_FALSE(control<QLineEdit>(dialog, "byte4")->isEnabled());
    // The start value is mirrored into the image at the start address 0x1000 set above.
    EXPECT_EQ(UserBuff[0x1000], 0xA5);
    click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(asker.messages.isEmpty());

    // A blank check sends the job block, so the serial settings can be read back from the traced
    // record.
    start_trace();
    run(cmd_blank);
    const bytes block = sent_job_block();
    ASSERT_EQ(block.size(), wusb_def::record_size);
    EXPECT_EQ(block[100], 1);
    EXPECT_EQ(block[101], 4);
    EXPECT_EQ(block[104], 0xA5);
    EXPECT_EQ(load_le32(&block[120]), 5u);
    EXPECT_EQ(load_le32(&block[124]), 0x1000u);
    // The fields are little-endian 32-bit values: step, address, then quantity.
    EXPECT_EQ(load_le32(&block[128]), 77u);
}

TEST_F(FeatureDialogs, SerialNumberRefusalsAndCancel)
{
    use_register_chip();
    serial_number_dialog dialog(services);
    click(dialog, "ok");  // the feature is off: the two-line box, not waited for
    ASSERT_EQ(asker.shown_without_waiting.size(), 1u);
    EXPECT_EQ(two_line_texts(*asker.shown_without_waiting[0]),
              (QStringList{"error", "SerialNumEnable select = false !", "Re select SerialNumEnable = true"}));
    // The refusal is not modal and does not close the window.
    EXPECT_TRUE(asker.modal_titles.isEmpty());
    EXPECT_FALSE(dialog.result() == QDialog::Accepted);

    // A number that would cross a 32 KiB block is refused and replaced by 0x20.
    choose(control<QComboBox>(dialog, "width"), 3);
    // A 4-byte number at 0x7FFE would end at 0x8001, past 0x7FFF, so the address is refused.
    type(control<QLineEdit>(dialog, "address"), QStringLiteral("0000 7FFE"));
    EXPECT_EQ(wusb.sn_addr(), 0x20u);
    EXPECT_TRUE(control<QTextEdit>(dialog, "messages")
                    ->toPlainText()
                    .contains(QStringLiteral("(set of address+byteSize) > (32767 address)")));

    // Enabling and then cancelling puts the enable flag back to 0, while the width of 4 chosen
    // earlier stays.
    click(dialog, "enable");
    click(dialog, "cancel");
    EXPECT_EQ(wusb.sn_enable(), 0);
    EXPECT_EQ(wusb.sn_size(), 4);

    open_serial_number(services);
    EXPECT_EQ(refreshed, std::vector<app::window_change>{app::window_change::setting_page});
}

// ---- UID encryption ----

TEST_F(FeatureDialogs, UidValueLandsAtTheChosenAddress)
{
    use_register_chip();
    {
        uid_encryption_dialog dialog(services);
        click(dialog, "enable");
        QComboBox* algorithm = control<QComboBox>(dialog, "algorithm");
        choose(algorithm, algorithm->findText(QStringLiteral("SHA256")));
        EXPECT_EQ(control<QLineEdit>(dialog, "length")->text(), QStringLiteral("32-Bytes"));
        QLineEdit* address = control<QLineEdit>(dialog, "address");
        address->setCursorPosition(0);
        // Typing key by key with the caret at the start overwrites the digits. After the eighth
        // digit the caret wraps back to position 0.
        QTest::keyClicks(address, QStringLiteral("00002000"));
        EXPECT_EQ(uid_settings::address(wusb), 0x2000u) << "typed key by key";
        EXPECT_EQ(address->cursorPosition(), 0) << "the caret wraps to the first digit";
        type(address, QStringLiteral("0000 1000"));
        EXPECT_EQ(uid_settings::address(wusb), 0x1000u);
        type(control<QLineEdit>(dialog, "key"), QStringLiteral("abc"));
        // The key is typed in a password box, so its text is not shown.
        EXPECT_EQ(control<QLineEdit>(dialog, "key")->echoMode(), QLineEdit::Password);

        click(dialog, "read_uid");
        QLineEdit* uid = control<QLineEdit>(dialog, "uid");
        // The UID read runs on the engine. The loop pumps host news and events until the box fills
        // and the button is enabled again.
        ASSERT_TRUE(app::test::eventually([&] {
            host.news();
            QApplication::processEvents();
            return !uid->text().isEmpty() && control<QPushButton>(dialog, "read_uid")->isEnabled();
        }));
        // The box shows the first eight bytes of the simulated UID, each with a leading space.
        EXPECT_EQ(uid->text(), QStringLiteral(" 01 02 03 04 05 06 07 08"));

        click(dialog, "ok");
        ASSERT_FALSE(asker.messages.isEmpty());
        EXPECT_EQ(asker.messages.back().title, QStringLiteral("Notice（通知）"));

        // The expected value is SHA-256 over the eight UID bytes followed by the key "abc". It
        // must sit at 0x1000 in the image.
        const std::uint8_t message[] = {1, 2, 3, 4, 5, 6, 7, 8, 'a', 'b', 'c'};
        std::uint8_t digest[SHA256_DIGEST_LENGTH];
        SHA256(message, sizeof message, digest);
        EXPECT_TRUE(std::equal(std::begin(digest), std::end(digest), UserBuff.begin() + 0x1000));
        QString value;
        for (const std::uint8_t byte : digest)
            value += QStringLiteral("%1 ").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        auto* output = control<QPlainTextEdit>(dialog, "output");
        EXPECT_EQ(output->toPlainText(), value) << "all 32 bytes";
        dialog.show();
        QApplication::processEvents();
        // A maximum of 0 means all 32 bytes fit without a scroll bar.
        EXPECT_EQ(output->verticalScrollBar()->maximum(), 0) << "shown whole, without scrolling";

        click(dialog, "help");
        ASSERT_EQ(asker.urls_opened.size(), 1);
        // Help opens an English HTML page that must exist in the data tree.
        EXPECT_TRUE(asker.urls_opened[0].toLocalFile().endsWith(QStringLiteral("help/uid_encryption_en.html")));
        EXPECT_TRUE(fs::exists(asker.urls_opened[0].toLocalFile().toStdString()));
    }

    // The entry's report names the key only by its length.
    open_uid_encryption(services);
    EXPECT_TRUE(logged("Type   : SHA256"));
    EXPECT_TRUE(logged("KEY NUM:  ***"));
    EXPECT_FALSE(logged("abc"));
}

// An empty socket reads as a UID of FF throughout: the read fails with the
// reason, and the UID box and the job block keep the UID they held.
TEST_F(FeatureDialogs, UidReadOfAnEmptySocketFails)
{
    use_register_chip();
    // The socket is emptied after the engine has started with the chip, so the dialog opens
    // normally and only the read fails.
    sim().set("chip", "none");
    uid_encryption_dialog dialog(services);
    click(dialog, "enable");
    const QString before = control<QLineEdit>(dialog, "uid")->text();
    const bytes uid_before(wusb.uid_bytes().begin(), wusb.uid_bytes().end());
    click(dialog, "read_uid");
    ASSERT_TRUE(app::test::eventually([&] {
        const auto news = host.news();
        // News lines are added to shown by hand here, because only the log sink fills it
        // otherwise.
        shown.insert(shown.end(), news.lines.begin(), news.lines.end());
        QApplication::processEvents();
        return logged("no chip in the socket") && control<QPushButton>(dialog, "read_uid")->isEnabled();
    }));
    EXPECT_EQ(control<QLineEdit>(dialog, "uid")->text(), before);
    EXPECT_TRUE(std::ranges::equal(wusb.uid_bytes(), uid_before));
}

TEST_F(FeatureDialogs, LockedUidSettingsAskBeforeOpening)
{
    // Job byte 989 set to 1 makes uid_settings_locked report the settings as locked.
    ASSERT_TRUE(changes.apply([] { wusb.put_u8(989, 1); }).done());
    open_uid_encryption(services);  // answered Cancel, in the two-line box
    EXPECT_EQ(asker.modal_titles, QList<QString>{QStringLiteral("Encryption IS Lock!")});
    EXPECT_TRUE(uid_settings_locked(wusb));

    // The next modal is answered Accepted. That makes three titles: the first call's question,
    // then the second call's question and the window.
    asker.modal_results = {QDialog::Accepted};
    open_uid_encryption(services);
    EXPECT_EQ(asker.modal_titles.size(), 3) << "the question, then the window";
    EXPECT_FALSE(uid_settings_locked(wusb));
}

TEST_F(FeatureDialogs, KeyIsCutAt32Bytes)
{
    uid_encryption_dialog dialog(services);
    click(dialog, "enable");
    QComboBox* algorithm = control<QComboBox>(dialog, "algorithm");
    choose(algorithm, algorithm->findText(QStringLiteral("MD5")));
    QLineEdit* key = control<QLineEdit>(dialog, "key");
    // Thirty-three characters bring one warning, and the key is cut to its first 32 characters;
    // the count box then shows 32.
    type(key, QString(33, QLatin1Char('k')));
    ASSERT_EQ(asker.messages.size(), 1);
    EXPECT_EQ(asker.messages[0].title, QStringLiteral("WARNING"));
    EXPECT_EQ(asker.messages[0].text, QStringLiteral("inPut Num > 32 !"));
    EXPECT_EQ(key->text(), QString(32, QLatin1Char('k')));
    EXPECT_EQ(control<QLineEdit>(dialog, "key_count")->text(), QStringLiteral("32"));
}

// While a command holds the job block no window opens.
TEST_F(FeatureDialogs, WindowsWaitWhileACommandHoldsTheJobBlock)
{
    // nullopt means the claim was granted; the claim is released only after the four open calls.
    ASSERT_EQ(changes.claim_for_command(), std::nullopt);
    open_serial_number(services);
    open_register_editor(services);
    open_nand_options(services);
    open_uid_encryption(services);
    changes.release_claim();
    EXPECT_TRUE(asker.modal_titles.isEmpty());
    // Each refused window logs exactly one line in the ng colour instead of opening.
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_TRUE(std::ranges::all_of(shown, [](const log_line& line) { return line.colour == log_colour::ng; }));
}

// ---- NAND options ----

TEST_F(FeatureDialogs, NinthPartitionIsRefused)
{
    // Job byte 432 is set to 1 before entering partitions, as in the other partition tests.
    ASSERT_TRUE(changes.apply([] { wusb.put_u8(432, 1); }).done());
    for (int i = 0; i < 9; ++i) {
        partition_entry_dialog entry(services, 0);
        // Entry i spans i*16 to i*16+16 in hex with 0xA used blocks. Entry 7 therefore starts at
        // 112 (0x70) and uses 10 (0x0A), as the grid shows.
        type(control<QLineEdit>(entry, "start"), QString::number(i * 16, 16));
        type(control<QLineEdit>(entry, "last"), QString::number(i * 16 + 16, 16));
        type(control<QLineEdit>(entry, "used"), QStringLiteral("a"));
        click(entry, "hex");
        click(entry, "ok");
        // All nine windows close Accepted; only eight partitions are stored, and the ninth brings
        // the one full-table notice.
        EXPECT_EQ(entry.result(), QDialog::Accepted);
    }
    EXPECT_EQ(load_partitions(wusb).count, max_partitions);
    EXPECT_EQ(notices, QStringList{"Message !: Partition table is full (8 partitions)!"});
    EXPECT_TRUE(asker.messages.isEmpty()) << "the one-line box, not a standard one";

    nand_options_dialog options(services);
    QTableWidget* grid = control<QTableWidget>(options, "partitions");
    EXPECT_EQ(grid->item(7, 1)->text(), QStringLiteral("112(0x0070)"));
    EXPECT_EQ(grid->item(7, 3)->text(), QStringLiteral("10(0x000A)"));
    EXPECT_TRUE(control<QPushButton>(options, "delete")->isEnabled());
}

TEST_F(FeatureDialogs, PartitionEntryRefusalsAndFiles)
{
    ASSERT_TRUE(changes.apply([] { wusb.put_u8(432, 1); }).done());
    const std::pair<std::array<const char*, 3>, const char*> refused[] = {
        {{"", "20", "1"}, "Start blocks is NULL!"},
        {{"20", "10", "1"}, "(Start block) cannot be greater than (last block)!"},
        {{"0", "10", "11"}, "(Used block) too much space!"},
    };
    // Each triple is refused with its own notice, and the table stays empty.
    for (const auto& [typed, text] : refused) {
        partition_entry_dialog entry(services, 0);
        type(control<QLineEdit>(entry, "start"), QLatin1String(typed[0]));
        type(control<QLineEdit>(entry, "last"), QLatin1String(typed[1]));
        type(control<QLineEdit>(entry, "used"), QLatin1String(typed[2]));
        click(entry, "ok");
        ASSERT_FALSE(notices.isEmpty());
        EXPECT_EQ(notices.back(), QStringLiteral("Message !: ") + QLatin1String(text));
    }
    EXPECT_EQ(load_partitions(wusb).count, 0u);

    nand_options_dialog options(services);
    // Saving an empty table gives the notice without asking for a file.
    click(options, "save");
    EXPECT_EQ(notices.back(), QStringLiteral("Message !: Not partition Files!"));
    EXPECT_TRUE(asker.files_asked.isEmpty());

    ASSERT_TRUE(changes.apply([] { add_partition(wusb, {"0", "10", "10"}); }).done());
    const fs::path saved = file("table");
    // The answer has no extension; the table is written to table.bin, 16 bytes for its one
    // partition.
    asker.file_answers.push_back(file_answer{QString::fromStdString(saved.string())});
    click(options, "save");
    EXPECT_EQ(asker.files_asked.back().name_filters.value(1), QStringLiteral("All files (*)"));
    EXPECT_EQ(notices.back(), QStringLiteral("Message !: Save partition Files = OK!"));
    EXPECT_EQ(fs::file_size(file("table.bin")), 16u);

    const fs::path long_file = file("long.bin");
    // A file of 129 bytes is over the 128-byte limit. It is refused, the table stays empty and
    // Edit stays disabled.
    std::ofstream(long_file, std::ios::binary) << std::string(129, '\x01');
    asker.file_answers.push_back(file_answer{QString::fromStdString(long_file.string())});
    click(options, "open");
    EXPECT_EQ(notices.back(), QStringLiteral("Message !: partition >128 byte!"));
    EXPECT_EQ(load_partitions(wusb).count, 0u);
    EXPECT_FALSE(control<QPushButton>(options, "edit")->isEnabled());
}

TEST_F(FeatureDialogs, NandHelpWidensAndRestores)
{
    nand_options_dialog options(services);
    // Help widens the window to nand_help_width and moves it left. The second click must give back
    // the exact earlier geometry.
    options.setGeometry(400, 100, 700, 500);
    click(options, "help");
    EXPECT_EQ(options.geometry().width(), nand_help_width);
    EXPECT_EQ(options.geometry().x(), 200);
    EXPECT_EQ(control<QPushButton>(options, "help")->text(), QStringLiteral("<<--Help"));
    EXPECT_FALSE(control<QTabWidget>(options, "help_pages")->isHidden());
    click(options, "help");
    EXPECT_EQ(options.geometry(), QRect(400, 100, 700, 500));
    EXPECT_EQ(control<QPushButton>(options, "help")->text(), QStringLiteral("Help-->>"));
}

}  // namespace
}  // namespace vnt::ui
