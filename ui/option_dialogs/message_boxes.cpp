/*
 * Builds the program's one-line notice and two-line question dialogs and the three calls that show
 * them. Each call builds the box, plays sound_msg through spk and then hands the box to the
 * dialogs interface. show_notice and ask_two_line run it modally, ask_two_line reporting whether
 * it was accepted. show_two_line passes ownership of a heap box and returns at once.
 */
#include "ui/option_dialogs/message_boxes.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/models/message_boxes.h"
#include "core/sound.h"
#include "ui/common/dialogs.h"
#include "ui/common/safe_answer.h"
#include "ui/option_dialogs/window_look.h"

namespace vnt::ui {
namespace {

// The question lines are centred with blanks, so they need a font in which
// a blank is as wide as any other character.
QLabel* question_line(const std::string& text, const QColor& colour)
{
    auto* line = new QLabel(qs(text));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(12);
    line->setFont(font);
    line->setTextFormat(Qt::PlainText);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    set_text_colour(*line, colour);
    // Trimmed because the lines arrive padded with blanks for centring, and a screen reader should
    // not read the padding.
    line->setAccessibleName(qs(text).trimmed());
    return line;
}

}  // namespace

notice_box::notice_box(const QString& text, bool chinese, QWidget* parent) : QDialog(parent)
{
    const QString title = caption_in(message_box_captions(), "notice_title", chinese);
    setWindowTitle(title);
    setAccessibleName(title);

    // A read-only, frameless line edit rather than a label, so the operator can still select and
    // copy the text.
    auto* field = new QLineEdit(text);
    field->setObjectName(QStringLiteral("notice"));
    field->setReadOnly(true);
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    field->setAlignment(Qt::AlignCenter);
    field->setAccessibleName(text);
    // Widened to the text's pixel advance plus 40, so a long notice is not clipped.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(text) + 40);
    set_text_colour(*field, Qt::blue);

    auto* ok = new QPushButton(caption_in(message_box_captions(), "ok", chinese));
    ok->setObjectName(QStringLiteral("ok"));
    ok->setAccessibleName(ok->text());
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(field);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

two_line_box::two_line_box(const msgData_def& question, bool chinese, QWidget* parent) : QDialog(parent)
{
    // question_box supplies the title and both lines from the question data.
    const question_box box(question);
    setWindowTitle(qs(box.title()));
    setAccessibleName(qs(box.title()));

    auto* ok = coloured_button(caption_in(message_box_captions(), "ok", chinese), Qt::darkGreen);
    ok->setObjectName(QStringLiteral("ok"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = coloured_button(caption_in(message_box_captions(), "cancel", chinese), Qt::blue);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question_line(box.line1(), Qt::red));
    layout->addWidget(question_line(box.line2(), Qt::blue));
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // Cancel is passed here, matching the header's rule that Enter rejects rather than accepts.
    make_enter_safe(*this, *cancel);
}

void show_notice(dialogs& asker, QWidget* parent, const QString& text, bool chinese)
{
    notice_box box(text, chinese, parent);
    spk(sound_msg);
    asker.run_modal(box);
}

bool ask_two_line(dialogs& asker, QWidget* parent, const msgData_def& question, bool chinese)
{
    two_line_box box(question, chinese, parent);
    spk(sound_msg);
    // Any result other than Accepted, including the frame's close button, counts as a no.
    return asker.run_modal(box) == QDialog::Accepted;
}

void show_two_line(dialogs& asker, QWidget* parent, const msgData_def& lines, bool chinese)
{
    // Allocated on the heap because the box outlives this call; ownership moves into
    // show_without_waiting.
    auto box = std::make_unique<two_line_box>(lines, chinese, parent);
    spk(sound_msg);
    asker.show_without_waiting(std::move(box));
}

}  // namespace vnt::ui
