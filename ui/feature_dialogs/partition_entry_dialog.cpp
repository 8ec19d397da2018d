/*
 * Asks for one partition's start, last and used blocks. On OK it passes the three texts and the
 * chosen base to add_partition or edit_partition inside apply_change, shows any refusal, and
 * closes either way. Text typed into the three boxes is made upper-case. When editing, the boxes
 * start with the entry's values in decimal, which matches the Dec button checked by default.
 */
#include "ui/feature_dialogs/partition_entry_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/engine_host.h"
#include "app/models/feature_captions.h"
#include "app/session.h"
#include "features/partition_table.h"
#include "ui/common/qt_text.h"
#include "ui/common/window_services.h"
#include "ui/feature_dialogs/feature_text.h"
#include "ui/feature_dialogs/feature_window.h"
#include "ui/option_dialogs/message_boxes.h"

namespace vnt::ui {

partition_entry_dialog::partition_entry_dialog(window_services& services, std::size_t selected)
    : QDialog(services.parent),
      services_(services),
      job_(services.host.records().job),
      chinese_(job_.chinese()),
      selected_(selected)
{
    setWindowTitle(caption(selected_ == 0 ? "title.new" : "title.edit"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    const std::pair<std::string_view, QLineEdit**> boxes[] = {{"start", &start_}, {"last", &last_}, {"used", &used_}};
    int row = 0;
    for (const auto& [control, box] : boxes) {
        *box = new QLineEdit;
        (*box)->setObjectName(qs(control));
        // Makes each edit upper-case and puts the cursor back where it was. Qt emits textEdited
        // only for user edits, not for setText, so this does not loop.
        connect(*box, &QLineEdit::textEdited, *box, [field = *box](const QString& typed) {
            const int cursor = field->cursorPosition();
            field->setText(typed.toUpper());
            field->setCursorPosition(cursor);
        });
        add_labelled(fields, row++, caption(control), *box);
    }
    layout->addLayout(fields);

    auto* bases = new QHBoxLayout;
    auto* dec = new QRadioButton(caption("dec"));
    hex_ = new QRadioButton(caption("hex"));
    dec->setChecked(true);
    for (QRadioButton* base : {dec, hex_}) {
        base->setAccessibleName(base->text());
        bases->addWidget(base);
    }
    dec->setObjectName(QStringLiteral("dec"));
    hex_->setObjectName(QStringLiteral("hex"));
    layout->addLayout(bases);

    if (selected_ != 0) {
        // selected_ is the grid row plus one, so slot selected_ - 1 is shown; at() throws when
        // that slot does not exist.
        const partition shown = load_partitions(job_).slots.at(selected_ - 1);
        start_->setText(QString::number(shown.start));
        last_->setText(QString::number(shown.last));
        used_->setText(QString::number(shown.used));
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(captioned_button(this, caption("ok"), "ok", [this] { ok(); }));
    buttons->addWidget(captioned_button(this, caption("cancel"), "cancel", [this] { reject(); }));
    layout->addLayout(buttons);
}

QString partition_entry_dialog::caption(std::string_view control) const
{
    return qs(caption_of(partition_entry_captions(), control, chinese_));
}

void partition_entry_dialog::ok()
{
    const std::string start = start_->text().toStdString();
    const std::string last = last_->text().toStdString();
    const std::string used = used_->text().toStdString();
    // The hex flag tells the partition table to read all three texts as hexadecimal rather than
    // decimal.
    const partition_input input{start, last, used, hex_->isChecked()};
    std::optional<std::string> refusal;
    apply_change(services_, [&](app::job_edit& j) {
        // selected_ 0 adds a new entry; any other value replaces the entry at that row plus one.
        // Either call returns the reason for refusing, if any.
        refusal = selected_ == 0 ? add_partition(j.job, input) : edit_partition(j.job, selected_, input);
    });
    if (refusal)
        show_notice(services_.asker, this, qs(*refusal), chinese_);
    // The box closes whether the entry was taken or refused.
    accept();
}

}  // namespace vnt::ui
