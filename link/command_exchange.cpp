/*
 * Builds the headers of memory-area blocks and runs the reply patterns that the commands share,
 * each returning the number of the step that failed. They work on musb and on the reply that
 * transport.h leaves in place, so the command must have filled its header before the exchange.
 */
#include "link/command_exchange.h"

#include <algorithm>
#include <limits>

#include "link/transport.h"

namespace vnt {

void block_header(const packet_tag& tag, std::uint8_t group, std::uint32_t dst, std::uint32_t dend, std::uint32_t total)
{
    musb.begin(tag);
    musb.set_group(group);
    // Truncated to 8 bits: a 256 KiB span gives 256, which is stored as 0.
    musb.set_size_code(static_cast<std::uint8_t>((dend - dst) / 1024));
    musb.set_start(dst);
    musb.set_end(dend);
    musb.set_total(total);
}

std::uint32_t single_reply_exchange(int header_timeout_ms, int reply_timeout_ms, reply_check check,
                                    std::chrono::milliseconds pause_before_reply)
{
    if (!send_header(header_timeout_ms)) {
        return 1;
    }
    // A zero or negative pause skips the wait entirely.
    if (pause_before_reply.count() > 0) {
        link_pause(pause_before_reply);
    }
    if (!read_valid_reply(reply_timeout_ms)) {
        return 2;
    }
    if (check == reply_check::pass && !reply_accepted()) {
        return 3;
    }
    return 0;
}

std::uint32_t late_reply(int timeout_ms)
{
    if (!read_valid_reply(timeout_ms)) {
        return 1;
    }
    return reply_accepted() ? 0 : 2;
}

int timeout_arg(std::uint32_t timeout_ms)
{
    // A value above INT_MAX becomes INT_MAX rather than wrapping to a negative timeout.
    return static_cast<int>(std::min<std::uint32_t>(timeout_ms, std::numeric_limits<int>::max()));
}

}  // namespace vnt
