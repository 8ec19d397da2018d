// Lookups in the loaded device database for the selection dialog. They work
// on its working copies `sfhead`, `smanuf`, `sdevi`, read only the loaded
// bytes of `device_buff`, and keep the selection in `sfhead` (fields 44, 48,
// 52, 56) describing the working manufacturer and device.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/db_records.h"

namespace vnt {

// Makes the manufacturer whose name equals `name` (up to 24 bytes, letter
// case counts) and its first device the working ones: 0. Not found, or its
// first device record not in the database: 1, nothing changed.
std::uint8_t find_manuf_index_addr(std::string_view name);

// The same among the working manufacturer's devices (names up to 31 bytes).
std::uint8_t find_device_index_addr(std::string_view name);

// Manufacturer `index` of the working header's table, and device `index` of
// a manufacturer, with the file offset of the record; nothing when the record
// does not lie within the loaded database.
template <typename R>
struct located {
    R record;
    std::uint32_t offset = 0;
};
std::optional<located<manuf_def>> working_manuf(std::uint32_t index);
std::optional<located<device_def>> manuf_device(const manuf_def& maker, std::uint32_t index);

// 1 when `text` occurs in the record's name starting within its first
// 24 - size bytes (case-sensitive; an empty text always occurs), else 0.
std::uint32_t manuf_Search(const device_def& record, std::string_view text);

}  // namespace vnt
