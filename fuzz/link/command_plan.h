// Host commands driven by a fuzz input. A plan names one command a byte; each
// runs against whatever replies the stand-in library plays, and what the host
// makes of them is checked: every result is one the command documents, and
// no success rests on a data phase that did not arrive whole.
#pragma once

#include <cstdint>
#include <span>

#include "fuzz/link/fake_usb_control.h"

namespace vnt::fuzz {

// Plan bytes that name each command once, in an order a session might use.
inline constexpr std::uint8_t session_plan[] = {0, 1,  14, 15, 2,  3,  4,  13, 5,  6,  7, 8,
                                                9, 10, 11, 12, 16, 37, 58, 17, 18, 19, 20};

void run_plan(std::span<const std::uint8_t> plan, const fake_usb_control& usb);

}  // namespace vnt::fuzz
