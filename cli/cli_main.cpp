#include "cli/cli_main.h"

#include <filesystem>
#include <variant>

#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/device_choice.h"
#include "cli/exit_status.h"
#include "cli/help_text.h"
#include "core/app_dir.h"
#include "core/database.h"
#include "core/globals.h"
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

bool select_named_device(const std::string& name, terminal& out)
{
    const auto matches = match_device(name);
    if (matches.size() == 1) {
        const auto failures = select_device(matches.front());
        out.error_lines(failures);
        return failures.empty();
    }
    const auto candidates = matches.empty() ? search_devices(name) : matches;
    out.error((matches.empty() ? "no device named '" : "more than one device named '") + name + "'" +
              (candidates.empty() ? "" : "; candidates:"));
    for (const auto& e : candidates)
        out.error_line({log_colour::info, "  " + e.manuf_name + "  " + record_name(e.record)});
    return false;
}

}  // namespace

int run_cli(std::span<const std::string_view> args, terminal& out, engine_clock& clock)
{
    const auto parsed = parse_options(args);
    if (const auto* why = std::get_if<std::string>(&parsed)) {
        out.error(*why);
        out.error_line({log_colour::info, try_help_text()});
        return exit_usage;
    }
    const auto& opts = std::get<options>(parsed);
    if (opts.help) {
        out.write(help_text());
        return exit_ok;
    }
    if (opts.version) {
        out.write(version_text());
        return exit_ok;
    }

    out.error_lines(init_app_dir(opts.app_dir));
    const auto load_failure = load_startup();
    if (!load_failure.empty()) {
        out.error_lines(load_failure);
        out.error("cannot load the data in " + app_dir().string());
        return exit_failed;
    }
    if (opts.language) {
        fhead.set_language(*opts.language);
        wusb.set_language(*opts.language);
    }
    if (opts.device && !select_named_device(*opts.device, out))
        return exit_failed;
    if (opts.sim)
        set_usb_library_path(simulator_library().string());
    else if (!opts.libusb.empty())
        set_usb_library_path(opts.libusb);

    const int status = run_command(opts, out, clock);
    // As closing the window does: the selection and the settings persist.
    if (SaveDeviceFile() != 0)
        out.error("cannot store the settings in the device database");
    return status;
}

}  // namespace vnt::cli
