#include "cli/commands.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "app/device_catalog.h"
#include "app/image_load.h"
#include "cli/exit_status.h"
#include "cli/session.h"
#include "core/device_text.h"
#include "core/globals.h"
#include "core/hex_text.h"
#include "engine/chip_detect.h"
#include "engine/engine_state.h"
#include "engine/image_bounds.h"
#include "engine/offline_button.h"
#include "engine/programmer_info.h"
#include "files/image_commands.h"
#include "files/image_rules.h"

namespace vnt::cli {

namespace {


struct context {
    const options& opts;
    terminal& out;
    session* link = nullptr;
};

std::string hex_bytes(std::span<const std::uint8_t> bytes)
{
    std::string s;
    for (const auto b : bytes)
        s += (s.empty() ? "" : " ") + decTo2Hex(b);
    return s;
}

int finish(context& c, std::optional<std::uint32_t> result)
{
    if (!result)
        return exit_failed;
    c.out.print({*result == 0 ? log_colour::ok : log_colour::ng, "result: " + std::to_string(*result)});
    return *result == 0 ? exit_ok : exit_failed;
}

// The Auto items of --steps; applied again after an image load, which may
// take the security registers out of the job.
bool apply_steps(context& c)
{
    if (!c.opts.steps)
        return true;
    const auto refused = app::choose_auto_items(wusb, devi, *c.opts.steps);
    if (!refused)
        return true;
    const std::string step(step_name(*refused));
    c.out.error(wusb.chinese() ? "芯片 " + ret_Type_name(devi) + " 没有步骤 '" + step + "'"
                               : "the chip " + ret_Type_name(devi) + " has no step '" + step + "'");
    return false;
}

bool load_image(context& c)
{
    const auto loaded = app::load_image_file(c.opts.arguments[0], filter_all).file;
    c.out.print(loaded.log);
    if (loaded.loaded)
        c.out.print({log_colour::info, (wusb.chinese() ? "文件校验和: " : "File checksum: ") + loaded.file_sum_text});
    else
        c.out.error("cannot load the image file " + c.opts.arguments[0]);
    return loaded.loaded && apply_steps(c);
}

int save_image(context& c)
{
    const std::filesystem::path name = c.opts.arguments[0];
    const auto saved = SavefileBinHex(name, has_hex_ending(name.string()) ? filter_hex : filter_bin);
    c.out.print(saved.log);
    if (!saved.saved) {
        c.out.error("cannot save the image in " + name.string());
        return exit_failed;
    }
    return exit_ok;
}

int chip_command(context& c, std::uint32_t code) { return finish(c, c.link->run(code, true)); }

int with_image(context& c, std::uint32_t code)
{
    return load_image(c) ? chip_command(c, code) : exit_failed;
}

int read_chip(context& c)
{
    const int status = chip_command(c, cmd_read);
    return status == exit_ok ? save_image(c) : status;
}

int read_config(context& c)
{
    const int status = chip_command(c, cmd_read_config);
    if (status == exit_ok)
        c.out.print({log_colour::info, "registers: " + hex_bytes(wusb.cfg_bytes().first(std::min<std::size_t>(
                                                            wusb.has_config(), 3)))});
    return status;
}

int write_config(context& c)
{
    // The values are checked hex bytes (parse_options).
    for (std::size_t i = 0; i < c.opts.arguments.size(); ++i)
        wusb.cfg_bytes()[i] = static_cast<std::uint8_t>(std::stoul(c.opts.arguments[i], nullptr, 16));
    return chip_command(c, cmd_write_config);
}

int read_pins(context& c)
{
    // The pin test is sent only with the pin check on.
    const std::uint8_t check = wusb.check_pins();
    wusb.set_check_pins(1);
    const int status = chip_command(c, cmd_read_pins);
    wusb.set_check_pins(check);
    if (status == exit_ok)
        c.out.print({last_pin_map == 0xFF ? log_colour::ok : log_colour::ng,
                     "pin map: " + decTo2Hex(last_pin_map)});
    return status;
}

int read_uid(context& c)
{
    const std::uint8_t request = wusb.uid_enabled();
    wusb.set_uid_enabled(1);
    const int status = chip_command(c, cmd_read_uid);
    wusb.set_uid_enabled(request);
    if (status == exit_ok)
        c.out.print({log_colour::info, "UID: " + hex_bytes(wusb.uid_bytes())});
    return status;
}

int read_secreg(context& c)
{
    const int status = chip_command(c, cmd_read_secreg);
    if (status != exit_ok || c.opts.arguments.empty())
        return status;
    const auto image = secreg_image();
    std::ofstream file(c.opts.arguments[0], std::ios::binary);
    file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!file) {
        c.out.error("cannot write " + c.opts.arguments[0]);
        return exit_failed;
    }
    return exit_ok;
}

int write_secreg(context& c)
{
    if (!c.opts.arguments.empty()) {
        const auto image = secreg_image();
        std::ifstream file(c.opts.arguments[0], std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!file.is_open() || !file.eof()) {
            c.out.error("cannot read " + c.opts.arguments[0]);
            return exit_failed;
        }
        if (bytes.size() != image.size()) {
            c.out.error("the security-register file must hold " + std::to_string(image.size()) + " bytes, not " +
                        std::to_string(bytes.size()));
            return exit_failed;
        }
        std::copy(bytes.begin(), bytes.end(), image.begin());
    }
    return chip_command(c, cmd_write_secreg);
}

int detect(context& c)
{
    const auto opening = devect_device_opening();
    c.out.print({log_colour::info, opening.status});
    if (!opening.detect_enabled)
        return exit_failed;
    const auto found = devect_device(c.link->clock());
    for (const auto& s : found.status)
        c.out.print({log_colour::info, s});
    for (const auto& n : found.names)
        c.out.print({log_colour::ok, n});
    return found.names.empty() ? exit_failed : exit_ok;
}

int offline_download(context& c)
{
    if (!load_image(c))
        return exit_failed;
    const auto started = start_offline_download();
    c.out.print({started.started ? log_colour::info : log_colour::ng, started.status});
    return started.started ? finish(c, c.link->follow()) : exit_failed;
}

int offline_check(context& c)
{
    return load_image(c) ? finish(c, c.link->run(cmd_offline_check, false)) : exit_failed;
}

int info(context& c)
{
    const auto lines = programmer_info_lines();
    c.out.print(lines);
    if (lines.empty())
        c.out.error("the programmer did not answer the version query");
    return lines.size() > 1 ? exit_ok : exit_failed;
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
        c.out.print({log_colour::info, padded(e.manuf_name, manuf_column) + " " + padded(app::record_name(e.record), name_column) +
                                           " " + ret_flash_size(e.record.chip_size())});
    if (found.empty()) {
        c.out.error(c.opts.arguments.empty() ? std::string("the device database lists no devices")
                                             : "no device name contains '" + c.opts.arguments[0] + "'");
        return exit_failed;
    }
    return exit_ok;
}

using handler = std::function<int(context&)>;

const std::map<std::string, handler, std::less<>>& programmer_commands()
{
    static const std::map<std::string, handler, std::less<>> table{
        {"info", info},
        {"detect", detect},
        {"read", read_chip},
        {"erase", [](context& c) { return chip_command(c, cmd_erase); }},
        {"blank", [](context& c) { return chip_command(c, cmd_blank); }},
        {"program", [](context& c) { return with_image(c, cmd_program); }},
        {"verify", [](context& c) { return with_image(c, cmd_verify); }},
        {"auto", [](context& c) { return with_image(c, cmd_auto); }},
        {"read-config", read_config},
        {"write-config", write_config},
        {"read-id", [](context& c) { return chip_command(c, cmd_read_id); }},
        {"read-pins", read_pins},
        {"uid", read_uid},
        {"read-secreg", read_secreg},
        {"write-secreg", write_secreg},
        {"offline-download", offline_download},
        {"offline-check", offline_check},
    };
    return table;
}

}  // namespace

int run_command(const options& opts, terminal& out, engine_clock& clock)
{
    context c{opts, out};
    if (opts.command == "devices")
        return list_devices(c);
    const auto& table = programmer_commands();
    const auto command = table.find(opts.command);
    if (command == table.end()) {
        out.error("unknown command '" + opts.command + "'");
        return exit_usage;
    }
    if (!apply_steps(c))
        return exit_failed;
    out.print(app::device_summary());
    session link(opts, out, clock);
    c.link = &link;
    if (!link.connect()) {
        out.print({log_colour::ng, wusb.chinese() ? "usb 未连接!" : "usb not Connent !"});
        out.error("no programmer answered");
        return exit_failed;
    }
    return command->second(c);
}

}  // namespace vnt::cli
