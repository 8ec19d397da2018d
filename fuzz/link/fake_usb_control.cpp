#include "fuzz/link/fake_usb_control.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>

#include "fuzz/support/fuzz_check.h"
#include "link/cusb.h"
#include "link/transport.h"
#include "link/usb_binding.h"

namespace vnt::fuzz {
namespace {

template <typename Fn>
void resolve(void* library, Fn& target, const char* name)
{
    target = reinterpret_cast<Fn>(dlsym(library, name));
    // A missing symbol stops the run, with the symbol's name as the message.
    require(target != nullptr, name);
}

// Whole scripts of the seeds fit; longer recordings are cut.
constexpr std::size_t max_recording = 1u << 20;

}  // namespace

fake_usb_control::fake_usb_control(const char* path)
{
    // The link binds the same file, so both handles reach one instance.
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    require(library != nullptr, "the stand-in libusb library loads");
    resolve(library, play_, "fuzz_usb_play");
    resolve(library, forward_to_, "fuzz_usb_forward_to");
    resolve(library, take_recording_, "fuzz_usb_take_recording");
    resolve(library, last_read_, "fuzz_usb_last_read");
    ::unsetenv(usb_library_env);
    set_usb_library_path(path);
    set_link_pause([](std::chrono::milliseconds) {});
}

void fake_usb_control::play(std::span<const std::uint8_t> script) const { play_(script.data(), script.size()); }

void fake_usb_control::forward_to(const char* path) const
{
    require(forward_to_(path) == 0, "the recorded library binds");
}

std::vector<std::uint8_t> fake_usb_control::take_recording() const
{
    std::vector<std::uint8_t> script(max_recording);
    script.resize(take_recording_(script.data(), script.size()));
    return script;
}

last_read fake_usb_control::last() const
{
    last_read r;
    last_read_(&r.size, &r.count);
    return r;
}

}  // namespace vnt::fuzz
