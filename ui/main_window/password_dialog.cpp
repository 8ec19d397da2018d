/*
 * Builds the modal password window for locking or unlocking: a note, one or two hidden line edits
 * and OK and Cancel buttons, all captioned from password_captions in the chosen language.
 * Accepting or rejecting only closes the dialog, and the caller reads password() and again()
 * afterwards. again_ is created only when locking and stays null otherwise.
 */
#include "ui/main_window/password_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/models/captions.h"
#include "ui/common/qt_text.h"

namespace vnt::ui {

password_dialog::password_dialog(QWidget* parent, password_purpose purpose, bool chinese) : QDialog(parent)
{
    const bool locking = purpose == password_purpose::lock;
    const auto caption = [chinese](std::string_view control) {
        return qs(caption_of(password_captions(), control, chinese));
    };
    setObjectName(QStringLiteral("password"));
    setWindowTitle(caption(locking ? "lock_title" : "unlock_title"));
    setAccessibleName(windowTitle());

    auto* column = new QVBoxLayout(this);
    auto* note = new QLabel(caption(locking ? "lock_note" : "unlock_note") + u'\n' + caption("hidden_note"), this);
    note->setWordWrap(true);
    column->addWidget(note);

    auto* fields = new QFormLayout;
    // Each edit gets the caption key as its object name and the caption as its form label, so
    // "password" and "again" name both the widget and its text.
    const auto add_field = [&](std::string_view control) {
        auto* field = new QLineEdit(this);
        field->setObjectName(qs(control));
        field->setEchoMode(QLineEdit::NoEcho);
        field->setAccessibleName(caption(control));
        field->setAccessibleDescription(caption("hidden_note"));
        fields->addRow(caption(control), field);
        return field;
    };
    password_ = add_field("password");
    if (locking)
        again_ = add_field("again");
    column->addLayout(fields);

    auto* buttons = new QDialogButtonBox(this);
    // Each button's object name is its caption key, "ok" or "cancel", so it can be found the same
    // way in either language; the button box orders the buttons by role.
    for (const auto& [control, role] :
         {std::pair{"ok", QDialogButtonBox::AcceptRole}, std::pair{"cancel", QDialogButtonBox::RejectRole}}) {
        QPushButton* button = buttons->addButton(caption(control), role);
        button->setObjectName(QString::fromLatin1(control));
        button->setAccessibleName(button->text());
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

std::string password_dialog::password() const { return password_->text().toStdString(); }

std::string password_dialog::again() const { return again_ ? again_->text().toStdString() : std::string(); }

}  // namespace vnt::ui
