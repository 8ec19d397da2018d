/*
 * Shows the operator's manual in the chosen language. open_manual first asks the dialogs interface
 * to open the file on the desktop, and only when that fails builds a manual_window. That window is
 * a QTextBrowser on the local file with a Close button, and it is run modally.
 */
#include "ui/option_dialogs/manual_window.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/models/message_boxes.h"
#include "ui/common/dialogs.h"
#include "ui/option_dialogs/window_look.h"

namespace vnt::ui {
namespace {

// Converts the path's narrow native string into a file URL, used both for the desktop and for the
// browser's source.
QUrl url_of(const std::filesystem::path& file) { return QUrl::fromLocalFile(QString::fromStdString(file.string())); }

}  // namespace

manual_window::manual_window(const std::filesystem::path& manual, bool chinese, QWidget* parent)
    : QDialog(parent), page_(new QTextBrowser)
{
    const QString title = caption_in(manual_window_captions(), "title", chinese);
    setWindowTitle(title);
    setAccessibleName(title);

    page_->setObjectName(QStringLiteral("manual"));
    page_->setAccessibleName(caption_in(manual_window_captions(), "page", chinese));
    // Links to the web go to the desktop's browser, when there is one.
    page_->setOpenExternalLinks(true);
    page_->setSource(url_of(manual));

    auto* buttons = new QDialogButtonBox;
    QPushButton* close =
        buttons->addButton(caption_in(manual_window_captions(), "close", chinese), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    close->setAccessibleName(close->text());
    // Close rejects, the same result as Escape.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page_);
    layout->addWidget(buttons);
    resize(820, 640);
}

void open_manual(dialogs& asker, QWidget* parent, const std::filesystem::path& app_dir, bool chinese)
{
    const auto manual = help_file(app_dir, chinese);
    // No manual found means returning silently; a successful desktop open also ends here, so the
    // window appears only when the desktop could not open the file.
    if (!manual || asker.open_url(url_of(*manual)))
        return;
    manual_window window(*manual, chinese, parent);
    asker.run_modal(window);
}

}  // namespace vnt::ui
