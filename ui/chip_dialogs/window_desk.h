// The window's answers to the worker's questions: the two-line question
// box, the chip-ID mismatch dialog and the pin-contact dialog, each run
// through the window's dialog interface. The controller's news pass calls
// it on the window thread, in the language the job runs in.
#pragma once

#include "engine/operator_desk.h"

class QWidget;

namespace vnt::ui {

class dialogs;

class window_desk final : public operator_desk {
public:
    window_desk(dialogs& asker, QWidget* parent) : asker_(asker), parent_(parent) {}

    bool confirm(const msgData_def& question) override;
    id_answer ask_id_mismatch(const id_question& question) override;
    pins_answer ask_pins(const pins_question& question) override;
    // Yes without asking when the Auto page says so (mass production).
    bool ask_unprotect(const unprotect_question& question) override;

private:
    dialogs& asker_;
    QWidget* parent_;
};

}  // namespace vnt::ui
