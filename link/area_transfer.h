// The programmer's own memory, one block at a time: firmware area, work
// area (job blocks and security-register images for stand-alone use) and
// user area (a chip image for offline programming). Firmware and work-area
// blocks carry a signed checksum and no uniform shortcut; user-area blocks
// go through cusb_def::UserWrit and UserRead. Results as in cusb.h.
#pragma once

#include <cstdint>

namespace vnt {

// Programmer memory map.
inline constexpr std::uint32_t offline_secreg_address = 0x08004000;
inline constexpr std::uint32_t offline_option_address = 0x08008000;
inline constexpr std::uint32_t maintenance_option_address = 0x0800C000;
inline constexpr std::uint32_t app_area_address = 0x08010000;
inline constexpr std::uint32_t core_area_address = 0x08040000;
inline constexpr std::uint32_t app_copy_area_address = 0x08060000;
inline constexpr std::uint32_t app_area_length = 0x10000;
inline constexpr std::uint32_t core_area_length = 0x20000;

// Which area CoreWrit1 and CoreRead1 address.
enum area_select : std::uint8_t {
    area_firmware = 0,
    area_work = 1,
    area_user = 2,
};

// Erase [dst, dend) of the user, firmware or work area: 0; 1 header short;
// 2 no reply; 3 not "Pass ".
std::uint32_t UserErase1(std::uint32_t dst, std::uint32_t dend);
std::uint32_t CoreErase1(std::uint32_t dst, std::uint32_t dend);
std::uint32_t CoreWorkErase1(std::uint32_t dst, std::uint32_t dend);

// Writes (dend - dst) bytes from outBuff32k; the data phase is sent for
// blocks of 32, 2, 4 or 8 KiB only, and no reply is read after it.
std::uint32_t CoreWrit1(std::uint32_t dst, std::uint32_t dend, std::uint32_t total, area_select core);
// Reads (dend - dst) bytes into inBuff32k, for blocks of 32, 2, 4 or 8 KiB.
std::uint32_t CoreRead1(std::uint32_t dst, std::uint32_t dend, std::uint32_t total, area_select core);

}  // namespace vnt
