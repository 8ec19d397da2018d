// Display texts derived from device records: voltage, type name, package and
// memory size as the chip panel, the selection dialog and the log show them.
#pragma once

#include <cstdint>
#include <string>

#include "core/db_records.h"

namespace vnt {

// "3.3", "1.8", ... for a voltage code in tenths of a volt; unknown codes show "3.3".
std::string ret_device_volt(std::uint8_t code);

// The part number: the name up to the "[" of the package, without the blank before it.
std::string ret_Type_name(const device_def& record);

// The package between "[" and "]" of the name; "SOP8" when the name has none.
std::string ret_Type_packing(const device_def& record);

// Memory size in bit, Kbit, Mbit or Gbit, truncated ("192 bytes" is "1 Kbit").
std::string ret_flash_size(std::uint32_t bytes);
std::string ret_user_flash_size(std::uint64_t bytes);

}  // namespace vnt
