// The host's handling of programmer replies: version, IDs, status, blank
// check and erase with their late answers, uniform and short data phases.
// Input: a plan length n, n plan bytes (fuzz/link/command_plan.h), then the
// reply script (fuzz/link/reply_script.h).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/link/command_plan.h"
#include "fuzz/link/fake_usb_control.h"
#include "fuzz/support/fuzz_check.h"
#include "link/cusb.h"

namespace {

const vnt::fuzz::fake_usb_control& stand_in()
{
    static const vnt::fuzz::fake_usb_control usb(VNT_FUZZ_FAKE_LIBUSB);
    return usb;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    stand_in();
    vnt::fuzz::require(vnt::cusb.Connent(), "the link connects through the stand-in");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> input(data + 1, size - 1);
    const std::size_t plan_length = std::min<std::size_t>(data[0], input.size());
    stand_in().play(input.subspan(plan_length));
    vnt::fuzz::run_plan(input.first(plan_length), stand_in());
    return 0;
}
