/*
 * Runs the dialogs interface on real Qt windows. Each call builds its box, runs it modally with
 * exec and turns the result into a plain answer. Only show_without_waiting returns while its
 * window is still open, handing that window's lifetime over to Qt.
 */
#include "ui/common/dialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace vnt::ui {
namespace {

QMessageBox::Icon icon_for(message_style style)
{
    switch (style) {
    case message_style::information: return QMessageBox::Information;
    case message_style::warning: return QMessageBox::Warning;
    case message_style::error: return QMessageBox::Critical;
    // Plain, and any value outside the switch, falls through to a box with no icon.
    case message_style::plain: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

std::optional<file_answer> qt_dialogs::ask_file(QWidget* parent, const file_question& question)
{
    QFileDialog dialog(parent, question.title, question.directory);
    dialog.setAcceptMode(question.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(question.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(question.name_filters);
    // value(0) gives an empty filter when the list is empty, rather than reading out of range.
    dialog.selectNameFilter(question.name_filters.value(0));
    // Cancel, or an accept with no file chosen, both give no answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // indexOf gives -1 if the filter in use is not one of the question's filters.
    return file_answer{dialog.selectedFiles().constFirst(), question.name_filters.indexOf(dialog.selectedNameFilter())};
}

void qt_dialogs::show_message(QWidget* parent, const message& shown)
{
    QMessageBox box(icon_for(shown.style), shown.title, shown.text, QMessageBox::Ok, parent);
    box.exec();
}

std::unique_ptr<QMessageBox> yes_no_box(QWidget* parent, const message& question)
{
    auto box = std::make_unique<QMessageBox>(icon_for(question.style), question.title, question.text,
                                             QMessageBox::Yes | QMessageBox::No, parent);
    // The safe answer becomes the default, so Enter on a risky question gives No.
    box->setDefaultButton(question.enter_says_no ? QMessageBox::No : QMessageBox::Yes);
    return box;
}

bool qt_dialogs::ask_yes_no(QWidget* parent, const message& question)
{
    return yes_no_box(parent, question)->exec() == QMessageBox::Yes;
}

int qt_dialogs::run_modal(QDialog& dialog) { return dialog.exec(); }

void qt_dialogs::show_without_waiting(std::unique_ptr<QDialog> dialog)
{
    // Released from the unique_ptr, because Qt deletes the dialog itself once WA_DeleteOnClose is
    // set and the window closes.
    QDialog* shown = dialog.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->show();
}

bool qt_dialogs::open_url(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace vnt::ui
