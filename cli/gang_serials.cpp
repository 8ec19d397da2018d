/*
 * Moves the serial-number fields between a wusb_def job and serial_settings, and works out each
 * gang socket's share. serial_settings_of and set_serial_settings copy the start bytes, width,
 * step and quantity in each direction. socket_serials returns either the socket's settings or the
 * reason its widened step cannot be used.
 */
#include "cli/gang_serials.h"

#include <algorithm>

namespace vnt::cli {

serial_settings serial_settings_of(const wusb_def& job)
{
    serial_settings s;
    std::ranges::copy(job.sn_data(), s.start.begin());
    s.width = job.sn_size();
    s.step = job.sn_step();
    s.quantity = job.sn_count();
    return s;
}

void set_serial_settings(wusb_def& job, const serial_settings& settings)
{
    std::ranges::copy(settings.start, job.sn_data().begin());
    job.set_sn_size(settings.width);
    job.set_sn_step(settings.step);
    job.set_sn_count(settings.quantity);
}

std::variant<serial_settings, std::string> socket_serials(const serial_settings& whole, unsigned socket,
                                                          unsigned sockets)
{
    // Multiplied in 64 bits so that step x sockets cannot wrap before the limit check; step 100 on
    // 3 sockets gives 300, above 255, and returns the reason.
    const std::uint64_t step = std::uint64_t{whole.step} * sockets;
    if (step > serial_step_limit)
        return std::to_string(sockets) + " sockets with the serial-number step " + std::to_string(whole.step) +
               " need the step " + std::to_string(step) + ", beyond the step's range 1-" +
               std::to_string(serial_step_limit);
    serial_settings share = whole;
    share.step = static_cast<std::uint32_t>(step);
    // Ceiling division: a quantity of 10 on 3 sockets gives (10 + 2) / 3 = 4 each; 0 sockets keeps
    // the quantity and avoids dividing by zero.
    share.quantity = sockets == 0 ? whole.quantity : (whole.quantity + sockets - 1) / sockets;
    // start + socket x step, byte by byte with the carry, within the width.
    std::uint64_t carry = std::uint64_t{whole.step} * socket;
    // Clamped so that a width of 0 still adds into the lowest byte and a width above 16 cannot
    // index past start.
    const std::size_t width = std::clamp<std::size_t>(whole.width, 1, share.start.size());
    // Adds step x socket from the lowest byte up and stops once no carry is left, dropping any
    // carry past the width. Example: start FE 00, step 1, socket 3 gives 0x101, byte 01 with carry
    // 1, then byte 01, so start 01 01 = 0x0101.
    for (std::size_t i = 0; i < width && carry != 0; ++i) {
        carry += share.start[i];
        share.start[i] = static_cast<std::uint8_t>(carry & 0xFF);
        carry >>= 8;
    }
    return share;
}

}  // namespace vnt::cli
