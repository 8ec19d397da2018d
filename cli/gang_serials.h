// Serial numbers shared out among the sockets of a gang run, so that no two
// sockets write the same number: socket i (from 0) of N starts at
// start + i x step and steps by N x step, for ceil(quantity / N) chips.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "core/wusb.h"

namespace vnt::cli {

// The serial-number settings of the job block (bytes 101, 104..119, 120, 128).
struct serial_settings {
    std::array<std::uint8_t, 16> start{};  // least significant byte first
    std::uint8_t width = 2;                // bytes of the number, 1..16
    std::uint32_t step = 1;
    std::uint32_t quantity = 0;
    bool operator==(const serial_settings&) const = default;
};

// The largest step the programmer takes.
inline constexpr std::uint32_t serial_step_limit = 255;

serial_settings serial_settings_of(const wusb_def& job);
void set_serial_settings(wusb_def& job, const serial_settings& settings);

// Socket `socket`'s share of `whole` among `sockets` sockets; the reason
// when the step it needs is beyond the step's range. The start value wraps
// within its width, as the number itself does.
std::variant<serial_settings, std::string> socket_serials(const serial_settings& whole, unsigned socket,
                                                          unsigned sockets);

}  // namespace vnt::cli
