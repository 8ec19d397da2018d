/*
 * Builds the merge tool's form and connects its two actions. Browse asks window_dialogs for an
 * input file and remembers the chosen filter, per file, as that file's input type. Merge gathers
 * the fields and those types into a merge_request and lets prepare_merge validate it and build the
 * image. Only then does it ask for an output name, and it shows whatever notice save_merge
 * returns. Every dialog goes through the injected window_dialogs, so the form can run without real
 * dialogs.
 */
#include "combination/window/combination_window.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace vnt::combination {
namespace {

const QString browse_title = QStringLiteral("请选择文件");
const QString binary_filter = QStringLiteral("Binary Files (*.bin)");
const QString hex_filter = QStringLiteral("HEX Files (*.hex)");
const QString all_filter = QStringLiteral("All Files (*)");

// Follows the order in which browse offers the filters: bin, hex, then All Files. Any other index,
// including the -1 of an unknown filter, means read by content.
input_type input_type_for_filter(qsizetype filter_index)
{
    switch (filter_index) {
    case 0: return input_type::binary;
    case 1: return input_type::hex;
    default: return input_type::by_content;
    }
}

// QFile::encodeName converts to the local 8-bit file-name encoding, so non-ASCII paths reach the
// merge code in the file system's form.
std::string local_path(const QString& text) { return QFile::encodeName(text).toStdString(); }

// Label in column 0 and field in column 1; the layout reparents both to the window, which then
// owns them.
QLineEdit* add_field(QGridLayout* grid, int row, const QString& label, const QString& name, const QString& start)
{
    auto* field = new QLineEdit(start);
    field->setObjectName(name);
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(field, row, 1);
    return field;
}

}  // namespace

combination_window::combination_window(window_dialogs& dialogs, const QString& maker_name, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs)
{
    setWindowTitle(maker_name + QStringLiteral("文件合并工具"));
    auto* grid = new QGridLayout(this);

    const std::array<QString, 2> path_labels{QStringLiteral("文件1"), QStringLiteral("文件2")};
    // Rows 0 and 1 each hold a label, a path field and a browse button; the lambda captures the
    // row so each button updates its own file.
    for (std::size_t file = 0; file < paths_.size(); ++file) {
        const auto row = static_cast<int>(file);
        const QString number = QString::number(row + 1);
        paths_[file] = add_field(grid, row, path_labels[file], QStringLiteral("path") + number, QString());
        auto* browse_button = new QPushButton(QStringLiteral("浏览"));
        browse_button->setObjectName(QStringLiteral("browse") + number);
        grid->addWidget(browse_button, row, 2);
        connect(browse_button, &QPushButton::clicked, this, [this, file] { browse(file); });
    }
    starts_[0] =
        add_field(grid, 2, QStringLiteral("文件1缓冲区开始地址HEX"), QStringLiteral("start1"), QStringLiteral("0"));
    starts_[1] =
        add_field(grid, 3, QStringLiteral("文件2缓冲区开始地址HEX"), QStringLiteral("start2"), QStringLiteral("0"));
    fill_ = add_field(grid, 4, QStringLiteral("空白填充HEX"), QStringLiteral("fill"), QStringLiteral("FF"));

    auto* merge_button = new QPushButton(QStringLiteral("合并文件"));
    merge_button->setObjectName(QStringLiteral("merge"));
    grid->addWidget(merge_button, 5, 1, 1, 2, Qt::AlignRight);
    connect(merge_button, &QPushButton::clicked, this, &combination_window::merge);
    // The width is fixed at 560 and the height comes from the layout's hint.
    resize(560, sizeHint().height());
}

void combination_window::browse(std::size_t file)
{
    const file_question question{false,
                                 browse_title,
                                 {binary_filter, hex_filter, all_filter},
                                 QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)};
    const auto answer = dialogs_.ask_file(this, question);
    // A cancel or an empty path leaves the old path and type in place and only shows a plain
    // notice.
    if (!answer || answer->path.isEmpty()) {
        dialogs_.show_notice(this, {box_style::plain, "你没有选择任何文件。"});
        return;
    }
    paths_[file]->setText(answer->path);
    // The type follows the chosen filter, not the file's extension; a path typed by hand keeps the
    // previous type, which is by_content at first.
    input_types_[file] = input_type_for_filter(answer->filter_index);
}

void combination_window::merge()
{
    // The start and fill fields are passed as typed; prepare_merge does the trimming and parsing.
    const merge_request request{local_path(paths_[0]->text()),
                                local_path(paths_[1]->text()),
                                starts_[0]->text().toStdString(),
                                starts_[1]->text().toStdString(),
                                fill_->text().toStdString(),
                                input_types_[0],
                                input_types_[1]};
    const prepared_merge prepared = prepare_merge(request);
    if (prepared.refusal) {
        dialogs_.show_notice(this, *prepared.refusal);
        return;
    }
    // The save dialog comes only after a successful prepare, so a refused merge never shows one;
    // its filter index is not used.
    const auto answer = dialogs_.ask_file(this, {true, QString(), {binary_filter, hex_filter}, QString()});
    if (!answer) {
        return;
    }
    // The format comes from the name alone, and a blank name gives no target, so the merge ends
    // without a notice.
    const auto target = output_target_for(local_path(answer->path));
    if (!target) {
        return;
    }
    dialogs_.show_notice(this, save_merge(prepared.image, *target));
}

}  // namespace vnt::combination
