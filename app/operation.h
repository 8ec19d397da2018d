// What a front end hands to the worker: a command code, what runs on the
// helper thread before the hand-over, and who hears how it went. The engine
// host runs every command this way (engine_host::run).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "core/db_records.h"
#include "core/log_line.h"
#include "core/wusb.h"

namespace vnt::app {

// The records a change may touch: the job block, the selected chip and its
// maker, the database header and the image buffer.
struct job_edit {
    wusb_def& job;
    device_def& device;
    manuf_def& maker;
    fhead_def& header;
    std::span<std::uint8_t> image;
};

// The same records to read on the front end's thread.
struct job_view {
    const wusb_def& job;
    const device_def& device;
    const manuf_def& maker;
    const fhead_def& header;
    std::span<const std::uint8_t> image;
    std::string_view object_file;  // the path of the file last opened, cut to 100 characters
};

// The process's records (front end's thread, or under the job lock).
job_edit job_records();
job_view job_records_view();

struct operation_step {
    enum class kind {
        refused,      // nothing was handed over; `refusal` or the messages say why
        handed_over,  // the worker took the code
        finished,     // the worker ended it with `result`
        timed_out,    // the worker did not end it within the operation's bound
    };
    kind what = kind::refused;
    std::optional<log_line> refusal;  // refused by the checks (the status query's refusal is logged)
    std::uint32_t preparation = 0;    // refused by the preparation: its failure
    std::uint32_t result = 0;         // finished: the worker's result
};

struct operation {
    // A command with the programmer's status query and, when `prepare`, its
    // preparation (implicit: a bare code is such a command).
    operation(std::uint32_t command, bool with_preparation = true) : code(command), prepare(with_preparation) {}

    std::uint32_t code = 0;
    // The programmer's preparation (application and job block) before the hand-over.
    bool prepare = true;
    // Helper thread: checks in place of the programmer's status query; a
    // line refuses the command (and is not logged: `report` gets it).
    std::function<std::optional<log_line>()> check;
    // Helper thread, under the job lock, after the checks: the last change
    // to the job block before the preparation sends it.
    std::function<void(job_edit&)> edit;
    // Front end's thread: refused, or handed_over then finished or timed_out.
    std::function<void(const operation_step&)> report;
    // How long the worker may take; zero: as long as it needs.
    std::chrono::milliseconds limit{0};
};

}  // namespace vnt::app
