// Finding chips in the loaded device database: the whole list, the
// selection dialog's search, names typed by the operator, and the chip
// lines of the log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/db_records.h"
#include "core/log_line.h"

namespace vnt::app {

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

// A name typed by the operator, looked up in one walk of the database.
struct device_lookup {
    // Devices whose full name or type name equals the name in any letter case.
    std::vector<device_entry> matches;
    // Devices whose name contains it as the search finds them.
    std::vector<device_entry> candidates;
};
device_lookup lookup_device(std::string_view name);

// The chip lines of the log for the current device: manufacturer, type and size.
log_lines device_summary();

}  // namespace vnt::app
