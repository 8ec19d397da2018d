// What a front end does with commands, shared by the window and the command
// line: the command issue with its refusals, the news pass (a waiting
// question answered, exchange results, the worker's messages, the
// end-of-command actions), the progress value and closing.
//
// Every call comes from the front end's thread. Nothing here waits on the
// link: the status query and the preparation of a command, like any other
// short exchange the front end needs, run on a helper thread (busy()
// meanwhile), and their results come with a later news pass.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/exchange_runner.h"
#include "app/operation.h"
#include "app/production_log.h"
#include "app/session.h"
#include "core/log_line.h"
#include "engine/front_pump.h"
#include "engine/operator_desk.h"

namespace vnt {
class engine_clock;
class question_relay;
class usb_send;
}  // namespace vnt

namespace vnt::app {

struct controller_news {
    log_lines lines;  // in the order the log shows them
    // The code a run handed to the worker (its checks and preparation passed).
    std::optional<std::uint32_t> handed_over;
    // The buffer checksum after a read that stored chip data in the buffer.
    std::optional<std::string> buffer_sum_text;
    bool counters_changed = false;
    std::optional<finished_command> finished;
};

class command_controller {
public:
    // `desk` answers the worker's questions on the front end's thread; the
    // ID dialog's Save goes through `changes`; `clock` times an operation's bound.
    command_controller(session& changes, usb_send& engine, question_relay& relay, operator_desk& desk,
                       engine_clock& clock);
    ~command_controller();
    command_controller(const command_controller&) = delete;
    command_controller& operator=(const command_controller&) = delete;

    // A command for the worker. A refusal that needs no exchange comes back
    // at once (also while the last command's messages and end-of-command
    // actions are still to be shown, and for a job that writes or compares
    // an image while the buffer holds nothing); otherwise the checks (the
    // programmer's status query unless the operation brings its own), the
    // operation's edit, the preparation and the hand-over run on the helper,
    // and their refusal or messages come with the news, as do the
    // operation's reports.
    std::optional<log_line> run(operation op);
    // Any other short exchange of the front end: chip detection, the offline
    // Down Load checks, the pin query of mass production. One that reads or
    // writes the job block or the image (`uses_job`) keeps the session's
    // changes refused until its result is delivered. A refusal comes back at
    // once ("usb busy Sending!" while another exchange runs).
    std::optional<log_line> run_exchange(exchange_job job, bool uses_job);
    // The double-click on the log: the programmer's versions and memory, the
    // status refusal, or why the reply holds no version, come with the news.
    std::optional<log_line> show_programmer_info();
    // True while an exchange runs on the helper: the window shows it is busy.
    bool busy() const { return exchanges_.busy(); }

    controller_news news();
    // The progress bar's value (the 10 ms tick).
    std::uint32_t progress_tick() { return pump_.progress_tick(); }
    // True while printed messages still wait for their end-of-command actions.
    bool batch_open() const { return pump_.batch_open(); }

    // The image of the last automatic run issued, as the production log records it.
    const run_image& last_auto_image() const { return auto_image_; }

    std::uint32_t ok_number() const { return ok_number_; }
    std::uint32_t fail_number() const { return fail_number_; }
    void reset_counters();
    // While on, mass production counts the automatic runs itself.
    void set_mass_production(bool on) { mass_production_ = on; }

    // Stops the worker (a waiting question is answered as a closed dialog,
    // even while its dialog is still open), closes the link and waits for
    // the helper. Returns without waiting for a long erase.
    void close();

private:
    class session_desk final : public operator_desk {
    public:
        session_desk(operator_desk& front, session& changes) : front_(front), changes_(changes) {}
        bool confirm(const msgData_def& q) override { return front_.confirm(q); }
        id_answer ask_id_mismatch(const id_question& q) override { return front_.ask_id_mismatch(q); }
        pins_answer ask_pins(const pins_question& q) override { return front_.ask_pins(q); }
        bool ask_unprotect(const unprotect_question& q) override { return front_.ask_unprotect(q); }
        void store_read_id(std::uint32_t id) override { changes_.save_chip_id(id); }

    private:
        operator_desk& front_;
        session& changes_;
    };

    // The running operation: its hand-over and its end, or its bound.
    struct running_operation {
        operation op;
        std::uint32_t taken_before = 0;  // usb_send_func_taken before the hand-over
        std::uint64_t deadline_ms = 0;   // 0: none
    };
    exchange_result hand_over(const operation& op);
    void follow_operation(const std::optional<finished_command>& finished);
    void end_operation(const operation_step& step);
    void end_of_command(const finished_command& done, controller_news& news);
    void follow_buffer(const finished_command& done, controller_news& news);

    session& changes_;
    usb_send& engine_;
    question_relay& relay_;
    engine_clock& clock_;
    session_desk desk_;
    front_pump pump_;
    exchange_runner exchanges_;
    log_lines exchange_lines_;
    std::optional<std::uint32_t> handed_over_;
    std::optional<running_operation> running_;
    bool issue_out_ = false;
    std::uint64_t stores_at_issue_ = 0;  // image_stores() when the last command was issued
    run_image auto_image_;
    std::uint32_t ok_number_ = 0;
    std::uint32_t fail_number_ = 0;
    bool mass_production_ = false;
    bool closed_ = false;
};

}  // namespace vnt::app
