// Reply patterns shared by the commands. Call under the link lock, after
// the command has assembled its header in musb.
#pragma once

#include <chrono>
#include <cstdint>

#include "link/packet.h"

namespace vnt {

enum class reply_check { any, pass };

// Starts the header of a memory-area block in musb: tag, group, size code
// (dend - dst) / 1024 kept to 8 bits, start, end and total.
void block_header(const packet_tag& tag, std::uint8_t group, std::uint32_t dst, std::uint32_t dend,
                  std::uint32_t total);

// Header, optional pause, one reply: 0; 1 header write short; 2 no valid
// reply; 3 reply not "Pass " (only with reply_check::pass).
std::uint32_t single_reply_exchange(int header_timeout_ms, int reply_timeout_ms, reply_check check,
                                    std::chrono::milliseconds pause_before_reply = {});

// One more reply to a command whose answer is late: 0; 1 no valid reply;
// 2 not "Pass ".
std::uint32_t late_reply(int timeout_ms);

// Clamps a caller's millisecond timeout to what the library takes.
int timeout_arg(std::uint32_t timeout_ms);

}  // namespace vnt
