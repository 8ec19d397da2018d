/*
 * Qt implementation of window_dialogs: a QFileDialog for file questions and a modal QMessageBox
 * for notices, each run with exec so the caller waits until it closes.
 */
#include "combination/window/window_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace vnt::combination {
namespace {

// plain, and any value not listed, gets no icon.
QMessageBox::Icon icon_for(box_style style)
{
    switch (style) {
    case box_style::information: return QMessageBox::Information;
    case box_style::warning: return QMessageBox::Warning;
    case box_style::error: return QMessageBox::Critical;
    case box_style::plain: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

std::optional<file_answer> qt_window_dialogs::ask_file(QWidget* parent, const file_question& question)
{
    QFileDialog dialog(parent, question.title, question.directory);
    dialog.setAcceptMode(question.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open dialogs accept only an existing file; save dialogs accept any name.
    dialog.setFileMode(question.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(question.name_filters);
    dialog.selectNameFilter(question.name_filters.value(0));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // indexOf gives -1 when the selected filter is not in the list, and the window reads that as
    // by_content.
    return file_answer{dialog.selectedFiles().constFirst(), question.name_filters.indexOf(dialog.selectedNameFilter())};
}

void qt_window_dialogs::show_notice(QWidget* parent, const notice& shown)
{
    // The box caption is the parent's window title, or empty when there is no parent.
    const QString caption = parent ? parent->windowTitle() : QString();
    QMessageBox box(icon_for(shown.style), caption, QString::fromStdString(shown.text), QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace vnt::combination
