// Whole firmware regions and job blocks moved between the global buffers
// and the programmer's memory, 32 KiB at a time. Each routine returns 0 or
// the first failing code: the connection check's own result, 3 when erasing
// the region failed, otherwise the code of the failing block (cusb.h).
// Nothing is retried; a failure leaves the area partly erased or written.
#pragma once

#include <cstdint>
#include <functional>

namespace vnt {

// What the caller lends a routine: its connection check, run first (0 =
// connected and ready; anything else ends the routine with that result),
// and a receiver for progress values 0-100. Either may be empty.
struct region_hooks {
    std::function<std::uint32_t()> check_connection;
    std::function<void(std::uint32_t)> progress;
};

// The core firmware area from mainCore_buff (four blocks).
std::uint32_t usb_write_core_updata(const region_hooks& hooks);
// The application firmware area, and its second copy, from the first 64 KiB of app_buff.
std::uint32_t usb_write_app(const region_hooks& hooks);
std::uint32_t usb_write_app2(const region_hooks& hooks);
// The application firmware area into app_buff; progress 1, 0, 50, 90.
std::uint32_t usb_Read_app(const region_hooks& hooks);
// The 2048 bytes of wusb into the work area at `address`; progress 1, 25, 98.
std::uint32_t usb_write_app_option(std::uint32_t address, const region_hooks& hooks);
// 2048 bytes of the work area at `address` into option1_buff; progress 1, 99.
std::uint32_t usb_Read_app_option(std::uint32_t address, const region_hooks& hooks);

}  // namespace vnt
