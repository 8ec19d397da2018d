/*
 * Asks what to do when a chip's read ID differs from the library's. id_dialog turns the question
 * into the two IDs, whether Save is allowed, and whether to answer at once without a window. The
 * window shows the IDs read-only, End and Skip with their notes, and Save in its own group. Each
 * button ends the dialog with its id_answer as result code, which id_answer_of maps back.
 */
#include "ui/chip_dialogs/read_id_dialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/chip_dialogs/dialog_text.h"
#include "ui/chip_dialogs/read_only_field.h"
#include "ui/common/dialogs.h"
#include "ui/common/safe_answer.h"

namespace vnt::ui {

read_id_dialog::read_id_dialog(const id_question& question, bool chinese, QWidget* parent) : QDialog(parent)
{
    // The same view ask_id_mismatch computes, built again here so the dialog can also be
    // constructed on its own.
    const id_dialog_view view = id_dialog(question);
    const auto caption = [chinese](std::string_view control) {
        return caption_text(read_id_captions(), control, chinese);
    };
    setWindowTitle(caption("title"));
    setAccessibleName(caption("title"));

    auto* ids = new QFormLayout;
    const std::pair<std::string_view, const std::string*> id_fields[] = {{"read_id", &view.read_id},
                                                                         {"library_id", &view.library_id}};
    for (const auto& [control, text] : id_fields) {
        QLineEdit* field = read_only_field(caption(control), QString::fromStdString(*text));
        field->setObjectName(text_of(control));
        ids->addRow(caption(control), field);
    }

    auto* manual = new QGroupBox(caption("manual"));
    auto* manual_layout = new QFormLayout(manual);
    manual_layout->addRow(answer_button(id_answer::end, caption("end")), new QLabel(caption("end_note")));
    manual_layout->addRow(answer_button(id_answer::skip, caption("skip")), new QLabel(caption("skip_note")));

    auto* save_group = new QGroupBox(caption("save_group"));
    QPushButton* save = answer_button(id_answer::save, caption("save"));
    save->setEnabled(view.save_enabled);
    if (!view.save_enabled) {
        save->setStyleSheet({});  // a disabled Save keeps the system's colours
    }
    (new QHBoxLayout(save_group))->addWidget(save);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ids);
    layout->addWidget(manual);
    layout->addWidget(save_group);
    // End is found by the object name answer_button gives it, so that name must stay "end" or
    // findChild returns null here.
    make_enter_safe(*this, *findChild<QPushButton*>(QStringLiteral("end")));
}

QPushButton* read_id_dialog::answer_button(id_answer answer, const QString& text)
{
    auto* button = new QPushButton(text);
    // Any answer other than end or skip is named save.
    button->setObjectName(text_of(answer == id_answer::end ? "end" : answer == id_answer::skip ? "skip" : "save"));
    button->setAccessibleName(text);
    // Each answer has its own background and text colours, applied through a style sheet that also
    // sets border and padding.
    const button_colours colours = id_button_colours(answer);
    button->setStyleSheet(
        QStringLiteral(
            "QPushButton { background-color: %1; color: %2; border: 1px solid #333; border-radius: 3px; padding: 4px 16px; }")
            .arg(colour_of(colours.background).name(), colour_of(colours.text).name()));
    // The click stores the answer's integer value as the result code, which id_answer_of reads
    // back.
    connect(button, &QPushButton::clicked, this, [this, answer] { done(static_cast<int>(answer)); });
    return button;
}

id_answer id_answer_of(int result)
{
    // Skip and Save are matched; End's own code and any other close give end.
    return answer_of_result(result, {id_answer::skip, id_answer::save}, id_answer::end);
}

id_answer ask_id_mismatch(dialogs& asker, const id_question& question, bool chinese, QWidget* parent)
{
    const id_dialog_view view = id_dialog(question);
    // When the view says the question settles itself, its initial answer returns and no window is
    // shown.
    if (view.closes_at_once) {
        return view.initial_answer;
    }
    read_id_dialog dialog(question, chinese, parent);
    return id_answer_of(asker.run_modal(dialog));
}

}  // namespace vnt::ui
