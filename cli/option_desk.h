// Operator answers given on the command line, reported as they are used.
#pragma once

#include "cli/cli_options.h"
#include "cli/terminal.h"
#include "engine/operator_desk.h"

namespace vnt::cli {

class option_desk final : public operator_desk {
public:
    option_desk(const options& opts, terminal& out) : options_(opts), out_(out) {}

    bool confirm(const msgData_def& question) override;
    id_answer ask_id_mismatch(const id_question& question) override;
    pins_answer ask_pins(const pins_question& question) override;
    bool ask_unprotect(const unprotect_question& question) override;

    // Nobody can reseat the chip between two tests of a command-line run,
    // so "retest" is tried this often and then taken as "cancel".
    static constexpr unsigned pin_retests = 3;

private:
    const options& options_;
    terminal& out_;
    unsigned retests_ = 0;
};

}  // namespace vnt::cli
