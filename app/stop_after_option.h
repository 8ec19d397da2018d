// "Stop after" on the Auto page: the good chips after which mass production
// stops by itself, 0 for no limit. A setting of our own in the settings
// file, never in the job block or the database header, whose unused bytes
// go to the programmer and into project files unchanged.
#pragma once

#include <cstdint>
#include <string>

namespace vnt::app {

inline constexpr std::uint32_t stop_after_most = 999999;

// 0 while the file does not set a number up to stop_after_most or cannot be read.
std::uint32_t stored_stop_after();
// Empty when kept, otherwise why not.
std::string keep_stop_after(std::uint32_t good_chips);

}  // namespace vnt::app
