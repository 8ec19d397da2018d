/*
 * Turns the engine's shared state into what a front end shows. The display pass turns newly posted
 * messages into coloured lines. Once no command is pending and every message is shown, it closes
 * the batch, adds the ID verdict after an ID read and the elapsed time, and reports the finished
 * command. The progress tick follows the worker's value and, between its changes, animates the bar
 * for the automatic run, erase and blank check.
 */
#include "engine/front_pump.h"

#include <string>

#include "core/chip_id.h"
#include "core/decimal_text.h"
#include "core/globals.h"
#include "core/hex_text.h"
#include "core/stopwatch.h"
#include "engine/engine_state.h"
#include "engine/message_list.h"
#include "engine/texts.h"

namespace vnt {

namespace {

constexpr std::size_t time_text_chars = 12;

}  // namespace

log_line elapsed_time_line(double seconds)
{
    std::string text = "TIME: " + seconds_text(seconds);
    // The label and the seconds share 12 characters before the unit is added; "TIME: " takes 6, so
    // long numbers lose their last digits.
    text = std::string(cut_to_chars(text, time_text_chars));
    text += pick({" Sec", " 秒"});
    return {log_colour::ng, text};
}

std::string id_pair_text(std::uint32_t read_id, std::uint32_t database_id)
{
    return std::string(pick(txt::id_pair_read)) + decToHex(read_id) + std::string(pick(txt::id_pair_library)) +
           decToHex(database_id);
}

log_lines read_id_lines(std::uint32_t result, std::uint8_t chip_type, std::uint32_t read_id, std::uint32_t database_id)
{
    // A failed read gives only the error line, with no IDs; on success both lines share the colour
    // of the match.
    if (result != 0)
        return {{log_colour::ng, "read device id error!"}};
    const log_colour colour = chip_id_matches(chip_type, database_id, read_id) ? log_colour::ok : log_colour::ng;
    const bi_text verdict = colour == log_colour::ok ? bi_text{"device id = ok!", "芯片ID = ok!"}
                                                     : bi_text{"device id = Fail!", "芯片ID = Fail!"};
    return {{colour, id_pair_text(read_id, database_id)}, {colour, std::string(pick(verdict))}};
}

display_output front_pump::display_pass()
{
    display_output out;
    const std::uint32_t pending = usb_send_func;
    const auto batch = msglist.take_unshown();
    if (!batch.entries.empty()) {
        // Only a batch that begins at the list's first entry, as after a restart of the list,
        // opens a batch; additions to a shown list print but open nothing.
        if (batch.first == 0)
            batch_open_ = true;
        for (const auto& m : batch.entries)
            out.lines.push_back({m.kind == 0 ? log_colour::ok : log_colour::ng, m.text});
    }
    // End-of-command actions wait for three things: the worker has cleared the code, a batch is
    // open, and every entry of the list has been printed.
    if (pending != cmd_none || !batch_open_ || msglist.count() != msglist.shown())
        return out;
    // The batch closes before the taken count is compared, so messages that belong to no command
    // are dropped rather than kept waiting.
    batch_open_ = false;
    const std::uint32_t taken = usb_send_func_taken;
    if (taken == commands_finished_)
        return out;
    commands_finished_ = taken;
    // Code and result are read only after the cleared code was seen, which is when the worker has
    // stored them.
    const finished_command done{usb_send_func_bank, usb_send_func_ret};
    if (done.code == cmd_read_id) {
        const auto id_lines = read_id_lines(done.result, wusb.chip_type(), last_read_chip_id, devi.chip_id());
        out.lines.insert(out.lines.end(), id_lines.begin(), id_lines.end());
    }
    if (downlod_off_time != 1)
        out.lines.push_back(elapsed_time_line(Get_time_end()));
    out.finished = done;
    return out;
}

void front_pump::animate_progress()
{
    std::uint32_t v = shown_progress_;
    switch (usb_send_func.load()) {
    case cmd_auto:
        // The automatic run steps every sixth call and loops 1 to 29, with 29 wrapping to 1;
        // values of 30 or more stay put.
        if (++animation_calls_ % 6 != 0)
            return;
        if (v < 30)
            v = v + 1 >= 30 ? 1 : v + 1;
        break;
    case cmd_erase:
        // Erase climbs one per call and loops 1 to 80: 80 steps to 81, which is at once replaced
        // by 1.
        if (v < 95)
            ++v;
        if (v > 80)
            v = 1;
        break;
    case cmd_blank:
        // Blank check loops the same way, 1 to 85.
        if (v < 95)
            ++v;
        if (v > 85)
            v = 1;
        break;
    default: return;
    }
    shown_progress_ = v;
}

void front_pump::restart_progress()
{
    usb_progress_value = 0;
    worker_progress_ = 0;
    shown_progress_ = 0;
}

std::uint32_t front_pump::progress_tick()
{
    // The worker owns its value; the bar shows a copy that takes each new
    // value of the worker and is animated and capped in between. Once no
    // command runs, the bar shows where the worker left it: the animation
    // may have pulled the copy back to 1 after the worker's last value.
    const std::uint32_t code = usb_send_func;
    // A new worker value, or any value once no command runs, replaces the animated copy.
    if (const std::uint32_t worker = usb_progress_value; worker != worker_progress_ || code == cmd_none) {
        worker_progress_ = worker;
        shown_progress_ = worker;
    }
    ++ticks_10ms_;
    // Animation runs every 5th tick during erase, every 8th during blank check, and every tick
    // otherwise, where only the automatic run animates.
    const std::uint32_t every = code == cmd_erase ? 5 : code == cmd_blank ? 8 : 1;
    if (ticks_10ms_ % every == 0)
        animate_progress();
    // Anything above 100 shows as 99.
    if (shown_progress_ > 100)
        shown_progress_ = 99;
    return shown_progress_;
}

}  // namespace vnt
