#pragma once

#include <QDialog>

class QPushButton;

#include "app/models/id_dialog.h"

namespace vnt::ui {

class dialogs;

// The answer a dialog result code stands for.
id_answer id_answer_of(int result);

// The chip-ID mismatch box: the read and the database ID, END and SKIP, and
// Save while the database holds no ID. A button ends the dialog with its
// answer as the result code; closing it any other way answers END.
class read_id_dialog final : public QDialog {
    Q_OBJECT

public:
    read_id_dialog(const id_question& question, bool chinese, QWidget* parent = nullptr);

    id_answer answer() const { return id_answer_of(result()); }

private:
    QPushButton* answer_button(id_answer answer, const QString& text);
};

// Asks the operator through `asker`; a chip whose ID could not be read gets
// END at once.
id_answer ask_id_mismatch(dialogs& asker, const id_question& question, bool chinese, QWidget* parent);

}  // namespace vnt::ui
