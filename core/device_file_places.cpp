/*
 * Turns offsets in a database file into records and names and back. record_at decodes a record
 * only when it lies wholly inside the file. device_places walks the maker table and, for each
 * readable maker, its run of device records. key_at names a place by both of its records, and
 * device_index groups every named place under its joined names. The setters decode a copy, change
 * one field and copy the record's bytes back over the file.
 */
#include "core/device_file_places.h"

#include <algorithm>

#include "core/byte_text.h"
#include "core/db_records.h"

namespace vnt {
namespace {

template <typename R>
std::optional<R> record_at(std::span<const std::uint8_t> file, std::uint64_t offset)
{
    // Testing the offset against the size first keeps size - offset from wrapping: in a 100-byte
    // file, a 32-byte record at offset 80 is refused because 32 > 20.
    if (offset > file.size() || R::record_size > file.size() - offset) {
        return std::nullopt;
    }
    R record;
    record.assign(file.subspan(static_cast<std::size_t>(offset), R::record_size));
    return record;
}

fhead_def header_of(std::span<const std::uint8_t> file)
{
    fhead_def head;
    head.assign(file.first(fhead_def::record_size));
    return head;
}

// Maker and device names joined by a byte neither can hold.
std::string joined(const device_key& key) { return key.maker + '\0' + key.device; }

}  // namespace

std::optional<device_key> key_at(std::span<const std::uint8_t> file, const device_place& place)
{
    const auto maker = record_at<manuf_def>(file, place.manuf_offset);
    const auto device = record_at<device_def>(file, place.device_offset);
    if (!maker || !device) {
        return std::nullopt;
    }
    return device_key{field_text(maker->name()), field_text(device->name())};
}

device_place selected_place(std::span<const std::uint8_t> file)
{
    const fhead_def head = header_of(file);
    return {head.sel_manuf_index(), head.sel_device_index(), head.sel_manuf_offset(), head.sel_device_offset()};
}

void set_selected_place(std::span<std::uint8_t> file, const device_place& place)
{
    fhead_def head = header_of(file);
    head.set_sel_manuf_index(place.manuf_index);
    head.set_sel_device_index(place.device_index);
    head.set_sel_manuf_offset(place.manuf_offset);
    head.set_sel_device_offset(place.device_offset);
    std::ranges::copy(head.bytes(), file.begin());
}

// A record outside the file reads as 0, the same as a record that holds no ID.
std::uint32_t chip_id_at(std::span<const std::uint8_t> file, std::uint32_t device_offset)
{
    const auto device = record_at<device_def>(file, device_offset);
    return device ? device->chip_id() : 0;
}

void set_chip_id_at(std::span<std::uint8_t> file, std::uint32_t device_offset, std::uint32_t id)
{
    auto device = record_at<device_def>(file, device_offset);
    if (device) {
        device->set_chip_id(id);
        std::ranges::copy(device->bytes(), file.begin() + device_offset);
    }
}

std::vector<device_place> device_places(std::span<const std::uint8_t> file)
{
    const fhead_def head = header_of(file);
    std::vector<device_place> places;
    places.reserve(head.device_count());
    for (std::uint32_t m = 0; m < head.manuf_count(); ++m) {
        // Offsets are computed in 32 bits: maker m lies m records past the start of the table.
        const std::uint32_t manuf_offset = head.manuf_table() + m * static_cast<std::uint32_t>(manuf_def::record_size);
        const auto maker = record_at<manuf_def>(file, manuf_offset);
        // An unreadable maker adds no devices, but the later makers are still tried. Device
        // offsets are not checked here, only where a record is read.
        for (std::uint32_t d = 0; maker && d < maker->device_count(); ++d) {
            places.push_back(
                {m, d, manuf_offset, maker->first_device() + d * static_cast<std::uint32_t>(device_def::record_size)});
        }
    }
    return places;
}

device_index::device_index(std::span<const std::uint8_t> file)
{
    for (const device_place& place : device_places(file)) {
        if (const auto key = key_at(file, place)) {
            places_[joined(*key)].push_back(place);
        }
    }
}

std::optional<device_place> device_index::find(const device_key& key, const device_place& hint) const
{
    const auto found = places_.find(joined(key));
    if (found == places_.end()) {
        return std::nullopt;
    }
    const auto& named = found->second;
    // The hint wins when it is one of the named places. Otherwise front() is the first in table
    // order, because device_places lists them in that order.
    return std::ranges::find(named, hint) != named.end() ? hint : named.front();
}

}  // namespace vnt
