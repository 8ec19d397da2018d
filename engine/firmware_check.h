// The programmer firmware version check made on every connect and after a
// chip selection, and the application firmware check of the preparation.
#pragma once

#include <cstdint>
#include <string>

namespace vnt {

enum firmware_check : std::uint32_t {
    firmware_current = 0,     // no update (or no answer, or edition 'N')
    firmware_newer_file = 1,  // Main.core holds a newer version
    firmware_locked = 2,      // this programmer's firmware cannot be updated
};

// Compares the programmer's version with the one inside Main.core. The two
// texts receive the three version digits of each. Sets
// `offLineDownLoad_isOn_Falg` whenever a version reply came.
std::uint32_t comp_main_core_updta_download(std::string& current, std::string& file);

// 1 when the programmer's application firmware is not the one the selected
// chip needs, else 0 (also when the programmer does not answer).
std::uint32_t comp_app_download();

}  // namespace vnt
