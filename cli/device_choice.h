// The chip selection of the command-line tool: listing and searching the
// device database, and making a chip current the way a confirmed selection
// in the window does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/db_records.h"
#include "core/log_line.h"

namespace vnt::cli {

struct device_entry {
    std::uint32_t manuf_index = 0;
    std::uint32_t manuf_offset = 0;
    std::uint32_t device_index = 0;  // among its manufacturer's devices
    std::uint32_t device_offset = 0;
    std::string manuf_name;
    device_def record;
};

std::string record_name(const device_def& record);

// Every device of the loaded database, manufacturer by manufacturer.
std::vector<device_entry> database_devices();

// The devices whose name contains `text` as the selection dialog's search
// finds them (letters a-z taken as upper case; texts over 23 characters
// find nothing).
std::vector<device_entry> search_devices(std::string_view text);

// The devices whose full name or type name equals `name` in any letter case.
std::vector<device_entry> match_device(std::string_view name);

// Makes the device current as a confirmed selection does: records, firmware
// and configuration files, job block with the NAND defaults, image buffer.
// Returns the messages of the files that failed to load (empty on success);
// a record that cannot describe a chip is refused with nothing changed.
log_lines select_device(const device_entry& entry);

// The start-up of the window without the window: database, the selected
// chip's files, the job block with the NAND defaults, image buffer. Returns
// the message of the file that failed to load (empty on success).
log_lines load_startup();

// The chip lines: manufacturer, type and size.
log_lines device_summary();

}  // namespace vnt::cli
