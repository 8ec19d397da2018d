#pragma once

#include <QDialog>

class QPushButton;

#include "app/models/id_dialog.h"

namespace vnt::ui {

// The chip-ID mismatch box: the read and the database ID, END and SKIP, and
// Save while the database holds no ID. Closing it any other way answers END.
class read_id_dialog final : public QDialog {
    Q_OBJECT

public:
    read_id_dialog(const id_question& question, bool chinese, QWidget* parent = nullptr);

    id_answer answer() const { return answer_; }

private:
    QPushButton* answer_button(id_answer answer, const QString& text);

    id_answer answer_{};
};

// Asks the operator; a chip whose ID could not be read gets END at once.
id_answer ask_id_mismatch(const id_question& question, bool chinese, QWidget* parent);

}  // namespace vnt::ui
