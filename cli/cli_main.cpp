#include "cli/cli_main.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <variant>

#include "app/device_change.h"
#include "app/settings_store.h"
#include "cli/cli_options.h"
#include "cli/cli_texts.h"
#include "cli/commands.h"
#include "cli/engine_run.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "cli/interrupt.h"
#include "cli/json_result.h"
#include "core/app_dir.h"
#include "core/byte_text.h"
#include "core/database.h"
#include "core/printable_text.h"
#include "core/stop_request.h"
#include "files/file_problem.h"
#include "link/programmer_ports.h"
#include "link/transport.h"
#include "link/usb_binding.h"

namespace vnt::cli {

namespace {

// The simulator library built or installed with this program.
std::filesystem::path simulator_library()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path() / VNT_SIM_FROM_PROGRAM).lexically_normal();
}

// Reports a device change that stopped at a data file: its message and the file.
void report_stop(const app::device_view& view, terminal& out)
{
    out.error_lines(view.log);
    if (!view.failed_file.empty())
        out.error(txt::say(txt::cannot_load_file) + printable(view.failed_file.string()));
}

bool select_named_device(app::session& changes, const std::string& name, terminal& out)
{
    const auto found = app::lookup_device(name);
    if (found.matches.size() == 1) {
        // Nothing runs yet: the session takes the change.
        const auto view = changes.choose_device(found.matches.front()).view;
        if (!view.applied)
            report_stop(view, out);
        return view.applied;
    }
    const auto& candidates = found.matches.empty() ? found.candidates : found.matches;
    out.error(txt::say(found.matches.empty() ? txt::no_device_named : txt::several_devices_named, {name}) +
              (candidates.empty() ? "" : txt::say(txt::candidates)));
    for (const auto& e : candidates)
        out.error_line({log_colour::info, "  " + e.manuf_name + "  " + app::record_name(e.record)});
    return false;
}

// Opens the project as the window does: its chip, job block, settings and
// image become current, or nothing changes and the reason is printed.
bool open_named_project(app::session& changes, const std::filesystem::path& path, terminal& out)
{
    const std::string shown = printable(path.string());
    if (const auto problem = image_source_problem(path); problem != file_problem::none) {
        out.error(txt::say(txt::cannot_open_project) + shown + ": " + txt::say(txt::file_problem_text(problem)));
        return false;
    }
    // Nothing runs yet: the session takes the change.
    const auto view = changes.open_project(path).view;
    if (view.loaded && view.device.applied)
        return true;
    out.error_lines(view.device.log);
    out.error(txt::say(txt::cannot_open_project) + shown);
    return false;
}

// The data folder and, when the database is what failed, the reason its
// reader found; in both languages while the database's language is unknown.
void report_data_failure(terminal& out)
{
    const std::string folder = printable(app_dir().string());
    const bi_text* fault = device_file_load_fault();
    if (fault == nullptr) {
        out.error(txt::say(txt::cannot_load_data) + folder);
        return;
    }
    out.error(std::string(txt::cannot_load_data.en) + folder + ": " + std::string(fault->en));
    out.error(std::string(txt::cannot_load_data.zh) + folder + ": " + std::string(fault->zh));
}

// Everything after the options, over the one engine run of this process; nothing
// when it stopped before the command (exit_failed, and nothing is written back).
// Notes the chip and the programmer the command ran on in `outcome`.
std::optional<int> run_on(engine_run& link, const options& opts, terminal& out, run_outcome& outcome)
{
    app::session& changes = link.host().changes();
    const auto start = changes.start_up();
    if (!start.database_loaded) {
        out.error_lines(start.device.log);
        report_data_failure(out);
        return std::nullopt;
    }
    if (opts.language)
        changes.switch_language(*opts.language);
    // The remembered chip's files matter only when no other chip is chosen
    // and the command works on a chip.
    if (!start.device.applied) {
        report_stop(start.device, out);
        if (!opts.device && !opts.project && opts.command != "devices" && opts.command != "programmers")
            return std::nullopt;
    }
    if (opts.device && !select_named_device(changes, *opts.device, out))
        return std::nullopt;
    if (opts.project && !open_named_project(changes, *opts.project, out))
        return std::nullopt;
    if (opts.sim) {
        set_usb_library_path(simulator_library().string());
        // The simulated programmer answers at once: the pause that gives a
        // real chip time to power up before its reply is read would only
        // slow a simulated run down.
        set_link_pause([](std::chrono::milliseconds) {});
    } else if (!opts.libusb.empty()) {
        set_usb_library_path(opts.libusb);
    }
    choose_programmer(opts.programmer.value_or(""));

    const bool chip_command = opts.command != "devices" && opts.command != "programmers";
    if (chip_command)
        outcome.chip = field_text(link.host().job().device.name());
    int status = run_command(opts, out, link);
    if (const auto id = connected_programmer_id(); chip_command && !id.empty())
        outcome.programmer = id;
    if (const int signal = stop_requested(); signal != 0) {
        out.error(txt::say(txt::interrupted));
        status = exit_status_for_signal(signal);
    }
    return status;
}

// The command from its options to its exit status.
int run_parsed(const options& opts, terminal& out, engine_clock& clock, run_outcome& outcome)
{
    if (opts.help) {
        out.write(help_text());
        return exit_ok;
    }
    if (opts.version) {
        out.write(version_text());
        return exit_ok;
    }

    out.error_lines(init_app_dir(opts.app_dir));
    std::optional<int> status;
    {
        const interrupt_guard interrupts;
        engine_run link(opts, out, clock);
        status = run_on(link, opts, out, outcome);
    }
    if (!status)
        return exit_failed;
    // As closing the window does: the selection and the settings persist.
    if (const auto failure = app::store_settings())
        out.error(*failure);
    return *status;
}

}  // namespace

int run_cli(std::span<const std::string_view> args, terminal& out, engine_clock& clock)
{
    const std::uint64_t started_ms = clock.now_ms();
    run_outcome outcome;
    const auto parsed = parse_options(args);
    if (const auto* why = std::get_if<std::string>(&parsed)) {
        if (json_requested(args))
            out.emit_json();
        out.error(*why);
        out.error_line({log_colour::info, try_help_text()});
        outcome.status = exit_usage;
    } else {
        const auto& opts = std::get<options>(parsed);
        if (image_to_standard_output(opts))
            out.keep_output_for_data();
        if (opts.json)
            out.emit_json();
        outcome.command = opts.command;
        outcome.image = image_file(opts);
        outcome.status = run_parsed(opts, out, clock, outcome);
        if (opts.help || opts.version)
            return outcome.status;
    }
    if (out.json()) {
        if (outcome.status != exit_ok)
            outcome.reason = out.failure().empty() ? "exit status " + std::to_string(outcome.status) : out.failure();
        outcome.elapsed_s = static_cast<double>(clock.now_ms() - started_ms) / 1000.0;
        out.emit(result_event(outcome).text());
    }
    return outcome.status;
}

}  // namespace vnt::cli
