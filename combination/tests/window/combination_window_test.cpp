/*
 * Drives combination_window through its named child widgets with simulated clicks and typing.
 * scripted_dialogs supplies file answers in order and records each question and notice. The cases
 * cover the initial fields, a full browse-and-merge run down to the saved bytes, and the cancel
 * paths. The widgets are found by objectName (path1, start2, fill, browse1, merge, and so on), so
 * renaming them breaks these tests.
 */
#include "combination/window/combination_window.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <vector>

namespace vnt::combination {
namespace {

// Answers the window's file dialogs from a script and records every box it shows.
class scripted_dialogs final : public window_dialogs {
public:
    // Records every question, then takes the next scripted answer; an exhausted script or an empty
    // path returns nothing, as a cancelled dialog would.
    std::optional<file_answer> ask_file(QWidget*, const file_question& question) override
    {
        questions.push_back(question);
        if (answers.empty()) {
            return std::nullopt;
        }
        file_answer answer = std::move(answers.front());
        answers.pop_front();
        if (answer.path.isEmpty()) {
            return std::nullopt;
        }
        return answer;
    }

    void show_notice(QWidget*, const notice& shown) override { notices.push_back(shown); }

    std::deque<file_answer> answers;  // an empty path cancels the dialog
    std::vector<file_question> questions;
    std::vector<notice> notices;
};

void write_file(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // QVERIFY returns only from this helper, so a failed open records the failure and skips the
    // write.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void retype(QWidget& window, const char* field, const QString& text)
{
    auto* edit = window.findChild<QLineEdit*>(QString::fromLatin1(field));
    QVERIFY(edit);
    edit->clear();
    // keyClicks sends real key events, so the field changes as it would for a user typing.
    QTest::keyClicks(edit, text);
}

void click(QWidget& window, const char* button)
{
    auto* target = window.findChild<QPushButton*>(QString::fromLatin1(button));
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton);
}

QString text_of(QWidget& window, const char* field)
{
    return window.findChild<QLineEdit*>(QString::fromLatin1(field))->text();
}

}  // namespace

class CombinationWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The title is the maker name followed by 文件合并工具; the paths start empty, both starts at 0 and
    // the fill at FF.
    void startsWithTitleAndFieldValues()
    {
        scripted_dialogs dialogs;
        combination_window window(dialogs, QStringLiteral("VANTO"));
        QCOMPARE(window.windowTitle(), QStringLiteral("VANTO文件合并工具"));
        QCOMPARE(text_of(window, "path1"), QString());
        QCOMPARE(text_of(window, "start1"), QStringLiteral("0"));
        QCOMPARE(text_of(window, "start2"), QStringLiteral("0"));
        QCOMPARE(text_of(window, "fill"), QStringLiteral("FF"));
    }

    void mergesTwoBrowsedFilesIntoABinary()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        write_file(dir.filePath(QStringLiteral("boot.bin")), QByteArray(16, '\x11'));
        write_file(dir.filePath(QStringLiteral("app.dat")), ":0480000001020304EE\r\n:00000001FF\r\n");

        scripted_dialogs dialogs;
        // Three answers in order: file 1 with filter 0 (binary), file 2 with filter 2 (All Files,
        // read by content), then the save name with filter 1 (HEX).
        dialogs.answers = {file_answer{dir.filePath(QStringLiteral("boot.bin")), 0},
                           file_answer{dir.filePath(QStringLiteral("app.dat")), 2},
                           file_answer{dir.filePath(QStringLiteral("merged")), 1}};
        combination_window window(dialogs, QStringLiteral("VANTO"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        click(window, "browse1");
        click(window, "browse2");
        retype(window, "start2", QStringLiteral("20"));
        retype(window, "fill", QStringLiteral("00"));
        // The third question is asked only because the inputs prepare without a refusal.
        click(window, "merge");

        QCOMPARE(text_of(window, "path2"), dir.filePath(QStringLiteral("app.dat")));
        QCOMPARE(dialogs.questions.size(), std::size_t{3});
        const file_question& browse = dialogs.questions[0];
        QVERIFY(!browse.save);
        QCOMPARE(browse.title, QStringLiteral("请选择文件"));
        QCOMPARE(browse.name_filters,
                 (QStringList{QStringLiteral("Binary Files (*.bin)"), QStringLiteral("HEX Files (*.hex)"),
                              QStringLiteral("All Files (*)")}));
        QCOMPARE(browse.directory, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
        QVERIFY(dialogs.questions[2].save);
        // The save dialog offers only the BIN and HEX filters, the first two of the browse list.
        QCOMPARE(dialogs.questions[2].name_filters, browse.name_filters.first(2));

        // The name decides the format: "merged" with the HEX filter is still binary.
        const QString output = dir.filePath(QStringLiteral("merged.bin"));
        // 36 bytes: boot.bin's 16 at offset 0, 16 fill bytes of 00 up to start 0x20, then
        // app.dat's 4 data bytes, placed at its start rather than at its record address.
        QCOMPARE(dialogs.notices.size(), std::size_t{1});
        QCOMPARE(dialogs.notices[0].style, box_style::information);
        QCOMPARE(QString::fromStdString(dialogs.notices[0].text),
                 QStringLiteral("合并完成！\n文件大小: 36 字节\n保存路径: ") + output);
        QFile merged(output);
        QVERIFY(merged.open(QIODevice::ReadOnly));
        QCOMPARE(merged.readAll(), QByteArray(16, '\x11') + QByteArray(16, '\0') + QByteArray("\x01\x02\x03\x04"));
    }

    // The one empty answer cancels the browse, so the typed path stays. The merge is then refused
    // for the empty file 2 before any save dialog, so only one question is asked.
    void cancelledBrowseKeepsThePathAndMergeNeedsBoth()
    {
        scripted_dialogs dialogs;
        dialogs.answers = {file_answer{}};
        combination_window window(dialogs, QStringLiteral("VANTO"));
        retype(window, "path1", QStringLiteral("typed.bin"));
        click(window, "browse1");
        click(window, "merge");

        QCOMPARE(text_of(window, "path1"), QStringLiteral("typed.bin"));
        QCOMPARE(dialogs.notices.size(), std::size_t{2});
        QCOMPARE(dialogs.notices[0].style, box_style::plain);
        QCOMPARE(QString::fromStdString(dialogs.notices[0].text), QStringLiteral("你没有选择任何文件。"));
        QCOMPARE(dialogs.notices[1].style, box_style::warning);
        QCOMPARE(QString::fromStdString(dialogs.notices[1].text), QStringLiteral("请先选择两个 bin 文件"));
        QCOMPARE(dialogs.questions.size(), std::size_t{1});
    }
};

}  // namespace vnt::combination

QTEST_MAIN(vnt::combination::CombinationWindowTest)
#include "combination_window_test.moc"
