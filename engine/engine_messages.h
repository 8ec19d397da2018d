// Posting to the message list in the language of the job block, and the
// connection check every operation starts with.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/texts.h"

namespace vnt {

// Restart the list with one entry / append an entry (kind 0 normal, else failure).
void func_msg_start(std::string_view text, std::uint8_t kind);
void func_msg_add(std::string_view text, std::uint8_t kind);
void func_msg_start(const bi_text& text, std::uint8_t kind);
void func_msg_add(const bi_text& text, std::uint8_t kind);
// A text longer than an entry holds, as several entries broken at spaces.
void func_msg_add_lines(std::string_view text, std::uint8_t kind);

// 0 connected and ready; 1 not connected; 2 the programmer reports busy.
// Posts "Usb Connect Fail!" or "Usb Connect Busy!" for 1 and 2.
std::uint32_t check_connection();

}  // namespace vnt
