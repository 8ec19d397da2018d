// The worker's command codes, as a front end hands them over.
#pragma once

#include <cstdint>

namespace vnt {

// Codes travel through usb_send_func as plain 32-bit values. 0 means nothing is pending, and a
// front end stores a new code only while it reads cmd_none.
enum command_code : std::uint32_t {
    cmd_none = 0,
    cmd_write_app = 1,
    cmd_read_app = 2,
    cmd_write_app_option = 3,
    cmd_read_app_option = 4,
    cmd_write_core = 5,
    cmd_write_secreg = 6,
    cmd_read_secreg = 7,
    cmd_reset_to_boot = 8,
    cmd_reset_to_app = 9,
    cmd_offline_download = 10,
    cmd_offline_check = 11,
    cmd_auto = 12,
    cmd_erase = 13,
    cmd_blank = 14,
    cmd_program = 15,
    cmd_verify = 16,
    cmd_read = 17,
    cmd_write_config = 18,
    cmd_read_config = 19,
    cmd_read_id = 20,
    cmd_read_pins = 21,
    cmd_read_uid = 22,
};

// Codes 1 to 22 run without gaps, so a code above this bound names no command.
inline constexpr std::uint32_t last_command_code = cmd_read_uid;

}  // namespace vnt
