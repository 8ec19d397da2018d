/*
 * Sets the ID in the device record and the job block, then writes that record into the loaded
 * database and saves the database file.
 */
#include "engine/id_save.h"

#include <algorithm>

#include "core/database.h"
#include "core/globals.h"

namespace vnt {

bool save_read_id(std::uint32_t id)
{
    devi.set_chip_id(id);
    wusb.set_chip_id(id);
    const std::uint32_t offset = fhead.sel_device_offset();
    // The 64-bit sum cannot wrap. When the check refuses, the IDs set just above stay changed in
    // memory.
    if (std::uint64_t{offset} + device_def::record_size > device_file_length())
        return false;
    std::copy(devi.bytes().begin(), devi.bytes().end(), device_buff.begin() + offset);
    return SaveDeviceFile() == 0;
}

}  // namespace vnt
