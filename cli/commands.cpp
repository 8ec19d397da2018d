#include "cli/commands.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>

#include "app/chip_detection.h"
#include "app/device_catalog.h"
#include "app/image_load.h"
#include "app/image_origin.h"
#include "app/models/pin_view.h"
#include "app/offline_download.h"
#include "app/production_run.h"
#include "app/programmer_queries.h"
#include "cli/cli_texts.h"
#include "cli/engine_run.h"
#include "cli/exit_status.h"
#include "cli/gang_run.h"
#include "cli/gang_serials.h"
#include "cli/gang_table.h"
#include "cli/json_text.h"
#include "cli/mass_run.h"
#include "core/chip_id.h"
#include "core/device_text.h"
#include "core/hex_text.h"
#include "core/printable_text.h"
#include "core/save_failure_text.h"
#include "core/socket_pins.h"
#include "core/stop_request.h"
#include "engine/failure_cause.h"
#include "engine/image_bounds.h"
#include "engine/programmer_info.h"
#include "engine/read_twice.h"
#include "files/bin_file.h"
#include "files/file_problem.h"
#include "files/image_commands.h"
#include "files/image_rules.h"
#include "files/project_file.h"
#include "link/cusb.h"
#include "link/programmer_ports.h"
#include "link/usb_binding.h"

namespace vnt::cli {

namespace {

struct context {
    const options& opts;
    terminal& out;
    engine_run* link = nullptr;

    app::engine_host& host() const { return link->host(); }
    const wusb_def& job() const { return host().job().job; }
    const device_def& device() const { return host().job().device; }
};

// A change of the job block through the host; false, with its refusal
// printed, when the session refused it.
bool change_job(context& c, const std::function<void(app::job_edit&)>& change)
{
    const auto outcome = c.host().apply(change);
    if (!outcome.done())
        c.out.print(*outcome.refusal);
    return outcome.done();
}

std::string hex_bytes(std::span<const std::uint8_t> bytes)
{
    std::string s;
    for (const auto b : bytes)
        s += (s.empty() ? "" : " ") + decTo2Hex(b);
    return s;
}

// Why the link failed, when it did.
void print_failure_cause(terminal& out)
{
    if (const auto cause = failure_cause_line())
        out.print({log_colour::ng, *cause});
}

int finish(context& c, std::optional<std::uint32_t> result)
{
    if (!result || *result != 0)
        print_failure_cause(c.out);
    if (!result)
        return exit_failed;
    c.out.print({*result == 0 ? log_colour::ok : log_colour::ng, txt::say(txt::result) + std::to_string(*result)});
    return *result == 0 ? exit_ok : exit_failed;
}

// The Auto items of --steps; applied again after an image load, which may
// take the security registers out of the job.
bool apply_steps(context& c)
{
    if (!c.opts.steps)
        return true;
    std::optional<app::auto_item> refused;
    if (!change_job(c, [&](app::job_edit& j) { refused = app::choose_auto_items(j.job, j.device, *c.opts.steps); }))
        return false;
    if (!refused)
        return true;
    const std::string step(step_name(*refused));
    const std::string chip = ret_Type_name(c.device());
    c.out.error(c.job().chinese() ? "芯片 " + chip + " 没有步骤 '" + step + "'"
                                  : "the chip " + chip + " has no step '" + step + "'");
    return false;
}

// The image file `name` in the buffer, checked to fit the chip: nothing is
// sent for a file that does not.
bool load_image_from(context& c, const std::string& name)
{
    if (const auto problem = image_source_problem(name); problem != file_problem::none) {
        c.out.error(txt::say(txt::cannot_load) + printable(name) + ": " + txt::say(txt::file_problem_text(problem)));
        return false;
    }
    const auto outcome = c.host().changes().load_image(name, filter_all);
    if (!outcome.done()) {
        c.out.print(*outcome.refusal);
        return false;
    }
    const auto& loaded = outcome.view.file;
    c.out.print(loaded.log);
    if (!loaded.loaded) {
        c.out.error(txt::say(loaded.fits ? txt::cannot_load : txt::image_too_big) + printable(name));
        return false;
    }
    c.out.print({log_colour::info, txt::say(txt::file_checksum) + loaded.file_sum_text});
    return apply_steps(c);
}

// The image named by the first argument.
bool load_image(context& c) { return load_image_from(c, c.opts.arguments[0]); }

// The automatic sequence's image, when one is named; without, only steps
// that neither program nor verify may run on the blank buffer.
bool load_named_image(context& c)
{
    if (!c.opts.arguments.empty())
        return load_image(c);
    if (const auto refused = app::empty_buffer_refusal(cmd_auto)) {
        c.out.print(*refused);
        return false;
    }
    return true;
}

// Refuses a target the image (or `what` else) cannot be saved in before the
// chip is read.
bool can_save_in(context& c, const std::string& name, const bi_text& what = txt::cannot_save)
{
    const auto problem = save_target_problem(name);
    if (problem != file_problem::none)
        c.out.error(txt::say(what) + printable(name) + ": " + txt::say(txt::file_problem_text(problem)));
    return problem == file_problem::none;
}

void report_saved(context& c, const std::filesystem::path& path)
{
    std::error_code ec;
    const auto final_path = std::filesystem::absolute(path, ec);
    c.out.print({log_colour::info, txt::say(txt::saved_in) + printable((ec ? path : final_path).string())});
}

// "read -": the image is all that goes to standard output; a failed write,
// a closed pipe included, fails the save.
int send_image(context& c)
{
    const auto image = saved_image();
    std::FILE* data = c.out.data_output();
    errno = 0;
    if (std::fwrite(image.data(), 1, image.size(), data) != image.size() || std::fflush(data) != 0) {
        c.out.error(txt::say(txt::cannot_send_image) + std::generic_category().message(errno != 0 ? errno : EIO));
        return exit_failed;
    }
    c.out.print({log_colour::info, txt::say(txt::image_sent)});
    return exit_ok;
}

int save_image(context& c)
{
    const std::string& name = c.opts.arguments[0];
    if (image_to_standard_output(c.opts))
        return send_image(c);
    const auto saved = save_image_file(name, has_hex_ending(name));
    c.out.print(saved.log);
    if (saved.failure) {
        c.out.error(txt::say(txt::cannot_save) + save_failure_text(*saved.failure, c.job().chinese()));
        return exit_failed;
    }
    report_saved(c, saved.path);
    return exit_ok;
}

// The chip, the image of --image (the buffer as the chip's choice left it
// without) and the settings, saved as the window's Save Project saves them.
// No programmer is involved: the project holds the serial-number settings as
// they are, for the programmer to step.
int save_project_file(context& c)
{
    const std::string& name = c.opts.arguments[0];
    if (!can_save_in(c, name, txt::cannot_save_project))
        return exit_failed;
    if (c.opts.image ? !load_image_from(c, c.opts.image->string()) : !apply_steps(c))
        return exit_failed;
    log_lines written;
    if (!change_job(c, [&](app::job_edit&) { written = save_project(name); }))
        return exit_failed;
    c.out.print(written);
    if (written.empty() || written.back().colour != log_colour::ok) {
        c.out.error(txt::say(txt::cannot_save_project) + printable(name));
        return exit_failed;
    }
    report_saved(c, name);
    return exit_ok;
}

int chip_command(context& c, std::uint32_t code) { return finish(c, c.link->run({code, true})); }

// The programmer taking every block proves nothing about what the chip
// holds (flash only clears bits): programming passes when a verify of every
// byte the file covers passes after it. The programmer already has the job.
int program_and_verify(context& c)
{
    const int status = chip_command(c, cmd_program);
    if (status != exit_ok)
        return status;
    const int verified = finish(c, c.link->run({cmd_verify, false}));
    if (verified != exit_ok)
        c.out.error(txt::say(txt::not_as_programmed) + printable(c.opts.arguments[0]));
    return verified;
}

// The automatic sequence posts no detail line for a verify failure; the
// command line shows it, as a single verify does. Every run the worker ends
// goes to the production log, as in the window; a chip that could not be
// logged fails the command. `finished` tells whether the programmer ran it.
int automatic_run(context& c, bool prepare, bool& finished)
{
    app::programmer_identity programmer;
    if (!c.link->exchange(
            app::programmer_identity_query([&](const app::programmer_identity& found) { programmer = found; }), false))
        return exit_failed;
    const auto result = c.link->run({cmd_auto, prepare});
    finished = result.has_value();
    if (result && *result != 0) {
        if (const auto difference = c.host().verify_difference())
            c.out.print(*difference);
    }
    const int status = finish(c, result);
    if (!result)
        return status;
    if (const auto failed = app::log_automatic_run(c.host(), *result, programmer)) {
        c.out.print(*failed);
        return exit_failed;
    }
    return status;
}

// With --mass one chip after another. As in the window's mass production
// only the first run sends the job: the programmer steps the serial number
// from chip to chip, which a job sent again would set back.
int auto_sequence(context& c)
{
    bool prepared = false;
    if (!c.opts.mass)
        return automatic_run(c, true, prepared);
    return run_mass(*c.link, c.out, c.opts.count, [&] {
        bool finished = false;
        const bool good = automatic_run(c, !prepared, finished) == exit_ok;
        prepared = prepared || finished;
        return good;
    });
}

int read_chip(context& c)
{
    set_read_twice(c.opts.read_twice);
    const int status = chip_command(c, cmd_read);
    return status == exit_ok ? save_image(c) : status;
}

int read_config(context& c)
{
    const int status = chip_command(c, cmd_read_config);
    if (status == exit_ok)
        c.out.print({log_colour::info,
                     txt::say(txt::registers) +
                         hex_bytes(c.job().cfg_bytes().first(std::min<std::size_t>(c.job().has_config(), 3)))});
    return status;
}

int write_config(context& c)
{
    // The values are checked hex bytes (parse_options).
    const bool set = change_job(c, [&](app::job_edit& j) {
        for (std::size_t i = 0; i < c.opts.arguments.size(); ++i)
            j.job.cfg_bytes()[i] = static_cast<std::uint8_t>(std::stoul(c.opts.arguments[i], nullptr, 16));
    });
    return set ? chip_command(c, cmd_write_config) : exit_failed;
}

using job_switch = void (wusb_def::*)(std::uint8_t);

// Runs `run` with one of the job block's switches set to `value`, then puts
// back what it was.
int with_switch(context& c, std::uint8_t (wusb_def::*get)() const, job_switch set, std::uint8_t value,
                const std::function<int()>& run)
{
    const std::uint8_t before = (c.job().*get)();
    if (!change_job(c, [&](app::job_edit& j) { (j.job.*set)(value); }))
        return exit_failed;
    const int status = run();
    change_job(c, [&](app::job_edit& j) { (j.job.*set)(before); });
    return status;
}

// Runs `code` with one of the job block's switches on for the run: the engine
// sends the pin test, the ID command or the UID command only when it is.
int with_check_on(context& c, std::uint32_t code, std::uint8_t (wusb_def::*get)() const, job_switch set)
{
    return with_switch(c, get, set, 1, [&] { return chip_command(c, code); });
}

// Passes only when every pin makes contact.
int read_pins(context& c)
{
    const int status = with_check_on(c, cmd_read_pins, &wusb_def::check_pins, &wusb_def::set_check_pins);
    if (status != exit_ok)
        return status;
    const std::uint8_t map = c.host().last_pin_map();
    c.out.print({map == all_pins_contact ? log_colour::ok : log_colour::ng, txt::say(txt::pin_map) + decTo2Hex(map)});
    if (map == all_pins_contact)
        return exit_ok;
    c.out.print({log_colour::ng, map == empty_socket_map(c.device().chip_type())
                                     ? txt::say(txt::no_chip)
                                     : txt::say(txt::pins_open) +
                                           pins_without_contact(c.device().chip_type(), c.device().pin_count(), map)});
    return exit_failed;
}

// Passes only when the chip answers with the database's ID; the end of the
// command has shown both IDs.
int read_id(context& c)
{
    const int status = with_check_on(c, cmd_read_id, &wusb_def::check_id, &wusb_def::set_check_id);
    if (status != exit_ok)
        return status;
    const std::uint32_t read = c.host().last_chip_id();
    const bool matches = chip_id_matches(c.device().chip_type(), c.device().chip_id(), read);
    if (read == no_chip_id)
        c.out.print({log_colour::ng, txt::say(txt::no_id)});
    return matches ? exit_ok : exit_failed;
}

int read_uid(context& c)
{
    const int status = with_check_on(c, cmd_read_uid, &wusb_def::uid_enabled, &wusb_def::set_uid_enabled);
    if (status == exit_ok)
        c.out.print({log_colour::info, txt::say(txt::uid) + hex_bytes(c.job().uid_bytes())});
    return status;
}

bool can_save_secreg(context& c) { return c.opts.arguments.empty() || can_save_in(c, c.opts.arguments[0]); }

int read_secreg(context& c)
{
    const int status = chip_command(c, cmd_read_secreg);
    if (status != exit_ok || c.opts.arguments.empty())
        return status;
    if (const auto failure = write_bin_file(c.opts.arguments[0], secreg_image())) {
        c.out.error(txt::say(txt::cannot_write) + save_failure_text(*failure, c.job().chinese()));
        return exit_failed;
    }
    report_saved(c, c.opts.arguments[0]);
    return exit_ok;
}

// Fills the security-register image from the file; false, with a reason,
// when the file cannot be read or its size is not the registers' size.
bool load_secreg_file(context& c)
{
    if (c.opts.arguments.empty())
        return true;
    const std::string& name = c.opts.arguments[0];
    const auto image = secreg_image();
    if (const auto problem = image_source_problem(name); problem != file_problem::none) {
        c.out.error(txt::say(txt::cannot_read) + printable(name) + ": " + txt::say(txt::file_problem_text(problem)));
        return false;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(name, ec);
    if (!ec && size != image.size()) {
        c.out.error(txt::say(txt::secreg_file_size, {std::to_string(size), std::to_string(image.size())}));
        return false;
    }
    const auto read = read_bin_file(name, image);
    if (read.length != image.size() || read.clipped) {
        c.out.error(txt::say(txt::cannot_read) + printable(name));
        return false;
    }
    return true;
}

int detect(context& c)
{
    detect_opening opening;
    if (!c.link->exchange(app::detection_opening_job([&](const detect_opening& shown) { opening = shown; }), true))
        return exit_failed;
    c.out.print({log_colour::info, opening.status});
    if (!opening.detect_enabled)
        return exit_failed;
    app::chip_detection found;
    if (!c.link->exchange(
            app::chip_detection_job(c.link->clock(), [&](const app::chip_detection& shown) { found = shown; }), true))
        return exit_failed;
    if (found.id)
        c.out.print({log_colour::info, "ID: " + decToHex(*found.id)});
    for (const auto& s : found.status)
        c.out.print({log_colour::info, s});
    for (const auto& device : found.devices)
        c.out.print({log_colour::ok, app::record_name(device.record)});
    return found.devices.empty() ? exit_failed : exit_ok;
}

int offline_download(context& c)
{
    bool started = false;
    const auto result = c.link->run(app::offline_download_operation([&](const offline_start_result& outcome) {
        started = outcome.started;
        c.out.print({started ? log_colour::info : log_colour::ng, outcome.status});
    }));
    return started ? finish(c, result) : exit_failed;
}

int offline_check(context& c) { return finish(c, c.link->run({cmd_offline_check, false})); }

int info(context& c)
{
    const auto info = read_programmer_info();
    c.out.print(info.lines);
    if (!info.failure.empty())
        c.out.error(info.failure);
    return info.answered ? exit_ok : exit_failed;
}

// One line per programmer: its ID, then its firmware version or why there is none.
int list_programmers(context& c)
{
    const auto listed = list_attached_programmers();
    for (const auto& p : listed) {
        using enum programmer_availability;
        const std::string shown = p.availability == ready ? p.version : p.availability == busy ? "busy" : "unavailable";
        auto event = json_event("programmer").add("id", p.id);
        if (p.availability == busy)
            event.add("busy", true);
        else if (p.availability == ready)
            event.add("firmware", p.version);
        else
            event.add_null("firmware");
        c.out.print_as({{log_colour::info, p.id + " " + shown}}, event.text());
    }
    if (listed.empty()) {
        const std::string unbound = usb_bind_error();
        c.out.error(txt::say(txt::no_programmers) + (unbound.empty() ? "" : txt::say(txt::cannot_bind) + unbound));
        return exit_failed;
    }
    return exit_ok;
}

// False, naming the programmers present, when none has the ID --programmer gave.
bool chosen_programmer_attached(context& c)
{
    if (!c.opts.programmer)
        return true;
    const auto ids = attached_programmer_ids();
    if (std::ranges::find(ids, *c.opts.programmer) != ids.end())
        return true;
    std::string present;
    for (const auto& id : ids)
        present += (present.empty() ? "" : ", ") + id;
    c.out.error(txt::say(txt::no_programmer_with_id,
                         {*c.opts.programmer, present.empty() ? txt::say(txt::none_attached) : present}));
    return false;
}

// A gang's worker takes its socket's share of the serial numbers.
bool take_socket_share(context& c)
{
    if (!c.opts.socket || c.job().sn_enable() != 1)
        return true;
    const auto share = socket_serials(serial_settings_of(c.job()), c.opts.socket->index, c.opts.socket->count);
    if (const auto* why = std::get_if<std::string>(&share)) {
        c.out.error(*why);
        return false;
    }
    return change_job(c, [&](app::job_edit& j) { set_serial_settings(j.job, std::get<serial_settings>(share)); });
}

// The command after "gang" on every listed or attached programmer at once;
// passes only when every socket passed (in a mass run: made its count).
int gang(context& c)
{
    const std::vector<std::string> programmers =
        c.opts.programmers.empty() ? attached_programmer_ids() : c.opts.programmers;
    if (programmers.empty()) {
        c.out.error(txt::say(txt::no_programmers));
        return exit_failed;
    }
    if (c.job().sn_enable() == 1) {
        const auto share = socket_serials(serial_settings_of(c.job()), 0, static_cast<unsigned>(programmers.size()));
        if (const auto* why = std::get_if<std::string>(&share)) {
            c.out.error(*why + "; nothing was started");
            return exit_failed;
        }
    }
    spawned_workers workers;
    // In JSON mode the sockets' lines are messages like every other line.
    const bool live = c.out.output_is_terminal() && !c.out.json();
    gang_table table(
        live ? c.out.output() : nullptr,
        [&](const std::string& row) {
            c.out.print({log_colour::info, row});
        },
        c.opts.mass);
    const auto sockets = run_gang(programmers, c.opts.worker_args, workers,
                                  [&](const std::vector<socket_state>& now) { table.show(now); });
    const bool all_passed = all_sockets_passed(sockets);
    const auto summary = gang_summary(sockets, c.opts.mass);
    // The chips of a mass run are counts; the failures and the last line tell how it went.
    const log_colour outcome = all_passed ? log_colour::ok : log_colour::ng;
    for (const auto& line : summary)
        c.out.print({&line == &summary.back() || line.starts_with("failed: ") ? outcome : log_colour::info, line});
    return all_passed ? exit_ok : exit_failed;
}

std::string padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

int list_devices(context& c)
{
    constexpr std::size_t manuf_column = 18;
    constexpr std::size_t name_column = 26;
    const auto found = c.opts.arguments.empty() ? app::database_devices() : app::search_devices(c.opts.arguments[0]);
    for (const auto& e : found)
        c.out.print({log_colour::info, padded(e.manuf_name, manuf_column) + " " +
                                           padded(app::record_name(e.record), name_column) + " " +
                                           ret_flash_size(e.record.chip_size())});
    if (found.empty()) {
        c.out.error(c.opts.arguments.empty() ? txt::say(txt::no_devices)
                                             : txt::say(txt::no_device_contains, {c.opts.arguments[0]}));
        return exit_failed;
    }
    return exit_ok;
}

// What the selected chip lacks that a command needs; null when it has it.
bool is_eeprom(const device_def& chip)
{
    return chip.chip_type() == chip_i2c_eeprom || chip.chip_type() == chip_microwire_eeprom;
}
const bi_text* lacks_chip_id(const device_def& chip) { return is_eeprom(chip) ? &txt::chip_id : nullptr; }
const bi_text* lacks_unique_id(const device_def& chip) { return is_eeprom(chip) ? &txt::unique_id : nullptr; }
const bi_text* lacks_config(const device_def& chip)
{
    return chip.config_count() == 0 ? &txt::config_registers : nullptr;
}
const bi_text* lacks_secreg(const device_def& chip)
{
    return chip.has_secreg() == 0 || chip.secreg_size() == 0 ? &txt::security_registers : nullptr;
}

using handler = std::function<int(context&)>;

// A programmer command: the files it needs, checked or loaded before the
// link opens so that nothing is sent when one fails, then its run; refused
// for a chip that lacks what it works on.
struct programmer_command {
    bool (*before_link)(context&) = nullptr;
    handler run;
    const bi_text* (*lacking)(const device_def&) = nullptr;
};

handler run_code(std::uint32_t code)
{
    return [code](context& c) { return chip_command(c, code); };
}

bool can_save_chip(context& c) { return image_to_standard_output(c.opts) || can_save_in(c, c.opts.arguments[0]); }

const std::map<std::string, programmer_command, std::less<>>& programmer_commands()
{
    static const std::map<std::string, programmer_command, std::less<>> table{
        {"info", {nullptr, info}},
        {"detect", {nullptr, detect}},
        {"read", {can_save_chip, read_chip}},
        {"erase", {nullptr, run_code(cmd_erase)}},
        {"blank", {nullptr, run_code(cmd_blank)}},
        {"program", {load_image, program_and_verify}},
        {"verify", {load_image, run_code(cmd_verify)}},
        {"auto", {load_named_image, auto_sequence}},
        {"read-config", {nullptr, read_config, lacks_config}},
        {"write-config", {nullptr, write_config, lacks_config}},
        {"read-id", {nullptr, read_id, lacks_chip_id}},
        {"read-pins", {nullptr, read_pins}},
        {"uid", {nullptr, read_uid, lacks_unique_id}},
        {"read-secreg", {can_save_secreg, read_secreg, lacks_secreg}},
        {"write-secreg", {load_secreg_file, run_code(cmd_write_secreg), lacks_secreg}},
        {"offline-download", {load_image, offline_download}},
        {"offline-check", {load_image, offline_check}},
    };
    return table;
}

}  // namespace

int run_command(const options& opts, terminal& out, engine_run& link)
{
    context c{opts, out, &link};
    if (opts.command == "devices")
        return list_devices(c);
    if (opts.command == "programmers")
        return list_programmers(c);
    if (opts.command == "save-project") {
        out.print(app::device_summary());
        return save_project_file(c);
    }
    if (opts.command == "gang")
        return gang(c);
    const auto& table = programmer_commands();
    const auto command = table.find(opts.command);
    if (command == table.end()) {
        out.error("unknown command '" + opts.command + "'");
        return exit_usage;
    }
    const programmer_command& steps = command->second;
    if (const bi_text* feature = steps.lacking != nullptr ? steps.lacking(c.device()) : nullptr) {
        out.error(txt::say(txt::chip_lacks, {ret_Type_name(c.device()), txt::say(*feature)}));
        return exit_failed;
    }
    if (!apply_steps(c) || !take_socket_share(c))
        return exit_failed;
    out.print(app::device_summary());
    if (steps.before_link != nullptr && !steps.before_link(c))
        return exit_failed;
    if (!chosen_programmer_attached(c))
        return exit_failed;
    if (!link.connect()) {
        if (stop_requested() != 0)
            return exit_failed;  // the caller reports the interruption
        out.print({log_colour::ng, c.job().chinese() ? "usb 未连接!" : "usb not Connent !"});
        print_failure_cause(out);
        out.error(txt::say(txt::no_programmer) + link.why_not_connected());
        return exit_failed;
    }
    if (!opts.pin_check)
        return steps.run(c);
    return with_switch(c, &wusb_def::check_pins, &wusb_def::set_check_pins, *opts.pin_check ? 1 : 0,
                       [&] { return steps.run(c); });
}

}  // namespace vnt::cli
