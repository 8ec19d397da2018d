// Storing a chip ID read from the socket as the database ID of the selected
// chip: in the current device record, in the job block and in the device
// database file, so that every later check of that chip type expects it.
#pragma once

#include <cstdint>

namespace vnt {

// True when the record and the database file were updated.
bool save_read_id(std::uint32_t id);

}  // namespace vnt
