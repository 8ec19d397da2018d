// vnt561-cli: the programmer's operations from the command line, over the
// same engine, device database and settings as the window.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/device_choice.h"
#include "cli/terminal.h"
#include "core/app_dir.h"
#include "core/database.h"
#include "core/globals.h"
#include "link/usb_binding.h"

namespace {

using namespace vnt;
using namespace vnt::cli;

// The simulator library built with this program, in lib/ beside bin/.
std::filesystem::path simulator_library()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().parent_path() / "lib" / "libvnt561sim.so";
}

bool select_named_device(const std::string& name, terminal& out)
{
    const auto matches = match_device(name);
    if (matches.size() == 1) {
        out.print(select_device(matches.front()));
        return true;
    }
    const auto candidates = matches.empty() ? search_devices(name) : matches;
    out.print({log_colour::ng, (matches.empty() ? "no device named '" : "more than one device named '") + name + "'" +
                                   (candidates.empty() ? "" : "; candidates:")});
    for (const auto& e : candidates)
        out.print({log_colour::info, e.manuf_name + "  " + record_name(e.record)});
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    auto parsed = parse_options(args);
    if (auto* why = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "vnt561-cli: %s\n\n%s", why->c_str(), usage_text);
        return 2;
    }
    const auto& opts = std::get<options>(parsed);
    terminal out;

    out.print(init_app_dir(opts.app_dir));
    log_lines startup;
    const bool loaded = load_startup(startup);
    out.print(startup);
    if (!loaded)
        return 1;
    if (opts.language) {
        fhead.set_language(*opts.language);
        wusb.set_language(*opts.language);
    }
    if (opts.device && !select_named_device(*opts.device, out))
        return 1;
    if (opts.sim)
        set_usb_library_path(simulator_library().string());
    else if (!opts.libusb.empty())
        set_usb_library_path(opts.libusb);

    out.print(device_summary());
    const int status = run_command(opts, out);
    // Like closing the window: the selection and the settings persist.
    SaveDeviceFile();
    return status;
}
