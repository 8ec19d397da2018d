#include <dlfcn.h>

#include <string>
#include <vector>

#include "app/device_change.h"
#include "core/app_dir.h"
#include "core/device_text.h"
#include "core/globals.h"
#include "fuzz/link/command_plan.h"
#include "fuzz/link/fake_usb_control.h"
#include "fuzz/seeds/seed_folder.h"
#include "fuzz/seeds/seed_sets.h"
#include "fuzz/support/fuzz_check.h"
#include "link/cusb.h"

namespace vnt::fuzz {
namespace {

// The simulator's control function, reached in the instance the stand-in forwards to.
using configure_function = int (*)(const char*, const char*);

configure_function simulator_configure(const char* simulator)
{
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here. The handle is never
    // closed, which keeps the returned pointer valid for the rest of the run.
    void* library = dlopen(simulator, RTLD_NOW | RTLD_LOCAL);
    require(library != nullptr, "the simulator loads");
    const auto configure = reinterpret_cast<configure_function>(dlsym(library, "vnt561sim_configure"));
    require(configure != nullptr, "the simulator can be configured");
    return configure;
}

// name labels both the seed file and the failed-check message. faults is the text handed to the
// simulator's faults setting, empty for a session without faults.
struct scenario {
    const char* name;
    const char* faults;
};

// A clean session, and sessions whose replies come late, short or refused.
constexpr scenario scenarios[] = {
    {"session", ""},
    {"late-answers", "late on=blank reads=1; late on=erase reads=1; late on=read reads=1"},
    {"short-data", "short-data on=read; short-data on=secreg-read; short-data on=core-read"},
    {"refused", "refuse on=write count=2; refuse on=id9f; reply-size on=status size=63"},
    {"uniform-blank", "no-chip"},
};

}  // namespace

void write_reply_seeds(const std::filesystem::path& root, const char* stand_in, const char* simulator,
                       const std::filesystem::path& data_dir)
{
    require(set_app_dir(data_dir) && app::start_up().device.applied, "the data tree loads");
    const fake_usb_control usb(stand_in);
    usb.forward_to(simulator);
    const configure_function configure = simulator_configure(simulator);
    // The chip name comes from devi, the record start_up has just selected, so the simulator
    // answers as that chip.
    require(configure("app-dir", data_dir.c_str()) == 0 && configure("chip", ret_Type_name(devi).c_str()) == 0,
            "the simulator holds the selected chip");
    require(cusb.Connent(), "the link connects to the simulator");

    const seed_folder seeds(root, "link_replies");
    for (const scenario& s : scenarios) {
        require(configure("faults", s.faults) == 0, s.name);
        // This recording is discarded, so the seed holds only this scenario's replies and no
        // connect traffic or earlier scenario.
        usb.take_recording();
        run_plan(session_plan, usb);
        // Seed layout: one byte with the plan's step count, then the plan itself, then the
        // recorded reply bytes.
        std::vector<std::uint8_t> seed{static_cast<std::uint8_t>(std::size(session_plan))};
        seed.insert(seed.end(), std::begin(session_plan), std::end(session_plan));
        const std::vector<std::uint8_t> replies = usb.take_recording();
        seed.insert(seed.end(), replies.begin(), replies.end());
        seeds.add(s.name, seed);
    }
    cusb.Close();
}

}  // namespace vnt::fuzz
