#include "app/command_controller.h"

#include <utility>

#include "app/image_origin.h"
#include "app/read_twice_option.h"
#include "core/globals.h"
#include "core/stopwatch.h"
#include "engine/command_issue.h"
#include "engine/engine_state.h"
#include "engine/image_bounds.h"
#include "engine/job_lock.h"
#include "engine/message_list.h"
#include "engine/programmer_info.h"
#include "engine/question_relay.h"
#include "engine/read_twice.h"
#include "engine/texts.h"
#include "engine/usb_send.h"
#include "engine/verify_extent.h"
#include "files/image_rules.h"

namespace vnt::app {

command_controller::command_controller(session& changes, usb_send& engine, question_relay& relay, operator_desk& desk,
                                       engine_clock& clock)
    : changes_(changes), engine_(engine), relay_(relay), clock_(clock), desk_(desk, changes)
{
}

command_controller::~command_controller() { close(); }

std::optional<log_line> command_controller::run(operation op)
{
    if (UsbConnectStatus != 1)
        return refusal_line(txt::refuse_not_connected);
    // Until the last command's messages are out and its end-of-command
    // actions ran, a new command would wipe them (its list restarts).
    if (exchanges_.busy() || pump_.batch_open() || msglist.count() != msglist.shown() || running_)
        return refusal_line(txt::refuse_pending);
    if (auto refused = changes_.claim_for_command())
        return refused;
    if (auto refused = empty_buffer_refusal(op.code)) {
        changes_.release_claim();
        return refused;
    }
    stores_at_issue_ = image_stores();
    if (op.code == cmd_auto)
        auto_image_ = image_of_run(buffer_origin(), wusb, UserBuff);
    // The clock starts here, on this thread, which also reads it.
    Get_time_start();
    pump_.restart_progress();
    issue_out_ = true;
    exchanges_.start([this, op = std::move(op)]() -> exchange_result { return hand_over(op); });
    return std::nullopt;
}

// Helper thread: the checks, the edit, the preparation and the hand-over;
// what it returns runs on the front end's thread.
exchange_result command_controller::hand_over(const operation& op)
{
    const bool own_checks = static_cast<bool>(op.check);
    std::optional<log_line> refusal = own_checks ? op.check() : check_usb_connent_status().refusal;
    issue_result handed;
    const std::uint32_t taken_before = usb_send_func_taken;
    if (!refusal) {
        if (op.edit) {
            job_guard job = lock_job_block();
            job_edit records = job_records();
            op.edit(records);
        }
        handed = hand_over_command(op.code, op.prepare);
    }
    return [this, op, own_checks, taken_before, handed, refusal = std::move(refusal)] {
        if (refusal && !own_checks)
            exchange_lines_.push_back(*refusal);
        if (handed.issued) {
            handed_over_ = op.code;
            const std::uint64_t bound = static_cast<std::uint64_t>(op.limit.count());
            running_ = running_operation{op, taken_before, bound == 0 ? 0 : clock_.now_ms() + bound};
        }
        issue_out_ = false;
        changes_.release_claim();
        if (!op.report)
            return;
        if (handed.issued)
            op.report({operation_step::kind::handed_over, std::nullopt, 0, 0});
        else
            op.report({operation_step::kind::refused, refusal, handed.preparation, 0});
    };
}

// The running operation ends with its command's end-of-command pass, when
// it ended without a message, or at its bound.
void command_controller::follow_operation(const std::optional<finished_command>& finished)
{
    if (!running_)
        return;
    if (finished && finished->code == running_->op.code) {
        end_operation({operation_step::kind::finished, std::nullopt, 0, finished->result});
        return;
    }
    const bool silent_end = usb_send_func == cmd_none && usb_send_func_taken != running_->taken_before &&
                            !pump_.batch_open() && msglist.count() == msglist.shown();
    if (silent_end) {
        end_operation({operation_step::kind::finished, std::nullopt, 0, usb_send_func_ret});
        return;
    }
    if (running_->deadline_ms != 0 && clock_.now_ms() >= running_->deadline_ms)
        end_operation({operation_step::kind::timed_out, std::nullopt, 0, 0});
}

void command_controller::end_operation(const operation_step& step)
{
    const operation op = std::move(running_->op);
    running_.reset();
    if (op.report)
        op.report(step);
}

std::optional<log_line> command_controller::run_exchange(exchange_job job, bool uses_job)
{
    if (exchanges_.busy())
        return refusal_line(txt::refuse_pending);
    if (uses_job) {
        if (auto refused = changes_.claim_for_command())
            return refused;
        job = [this, job = std::move(job)]() -> exchange_result {
            return [this, result = job()] {
                if (result)
                    result();
                changes_.release_claim();
            };
        };
    }
    exchanges_.start(std::move(job));
    return std::nullopt;
}

std::optional<log_line> command_controller::show_programmer_info()
{
    return run_exchange(
        [this]() -> exchange_result {
            return [this, info = read_programmer_info()] {
                exchange_lines_.insert(exchange_lines_.end(), info.lines.begin(), info.lines.end());
                if (!info.failure.empty())
                    exchange_lines_.push_back({log_colour::ng, info.failure});
            };
        },
        false);
}

controller_news command_controller::news()
{
    controller_news news;
    relay_.serve(desk_);
    exchanges_.deliver();
    news.lines = std::exchange(exchange_lines_, {});
    news.handed_over = std::exchange(handed_over_, std::nullopt);
    // A short command can end before the helper that handed it over is
    // back; its hand-over is news before its messages and its end.
    if (issue_out_)
        return news;
    auto shown = pump_.display_pass();
    news.lines.insert(news.lines.end(), shown.lines.begin(), shown.lines.end());
    if (shown.finished)
        end_of_command(*shown.finished, news);
    follow_operation(shown.finished);
    return news;
}

// The ID line and the elapsed time are among the pass's lines already.
void command_controller::end_of_command(const finished_command& done, controller_news& news)
{
    news.finished = done;
    // Even a read that failed half-way has replaced the buffer's content.
    if (done.code == cmd_read)
        set_verify_extent(std::nullopt);
    follow_buffer(done, news);
    if (done.code == cmd_auto && !mass_production_) {
        ++(done.result == 0 ? ok_number_ : fail_number_);
        news.counters_changed = true;
    }
}

// A read that stored chip data changed the buffer: a whole read of the chip
// becomes its origin; a read that failed part way, or one of the security
// registers alone, changed it as an edit would (data read from the chip
// stays so); a read whose two passes differed leaves no image in it.
void command_controller::follow_buffer(const finished_command& done, controller_news& news)
{
    if (image_stores() == stores_at_issue_)
        return;
    if (done.code == cmd_read && done.result == reads_differ_result) {
        note_buffer_blanked();
        news.lines.push_back(reads_differ_line());
    } else if (done.code == cmd_read && done.result == 0) {
        note_chip_read();
    } else if (buffer_origin().source != image_source::chip) {
        note_buffer_edited();
    }
    news.buffer_sum_text = userDataCheckSum();
}

void command_controller::reset_counters()
{
    ok_number_ = 0;
    fail_number_ = 0;
}

void command_controller::close()
{
    if (closed_)
        return;
    closed_ = true;
    relay_.close();
    engine_.usb_Colse();
    exchanges_.finish();
}

}  // namespace vnt::app
