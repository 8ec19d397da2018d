/*
 * Looks up manufacturers and devices in the loaded database for the selection dialog. Every record
 * read goes through loaded_record, which accepts only offsets inside device_file_length. An
 * unlocatable record therefore ends a search with failure rather than reading past the loaded
 * bytes. The find functions change the working copies smanuf, sdevi and the sfhead selection
 * fields together, and only on success.
 */
#include "core/database_lookup.h"

#include <algorithm>
#include <optional>
#include <span>

#include "core/database.h"
#include "core/globals.h"

namespace vnt {
namespace {

constexpr std::size_t manuf_name_cap = 24;
constexpr std::size_t device_name_cap = 31;
// The 24-byte window and the 32-byte device name mean manuf_Search reads at most name bytes 0..23.
constexpr std::size_t search_window = 24;

// Length up to the terminator, at most `cap`.
std::size_t bounded_length(std::span<const std::uint8_t> text, std::size_t cap)
{
    // Without a NUL in the first `cap` bytes the length is `cap` (or the span size if smaller).
    const auto limit = text.first(std::min(cap, text.size()));
    return static_cast<std::size_t>(std::ranges::find(limit, std::uint8_t{0}) - limit.begin());
}

// find returns npos when there is no NUL, and the min then falls back to the cap.
std::size_t bounded_length(std::string_view text, std::size_t cap)
{
    return std::min(text.find('\0'), std::min(cap, text.size()));
}

// Byte comparison of a text with record bytes (both in the same encoding).
bool same_bytes(std::string_view text, const std::uint8_t* bytes)
{
    return std::equal(text.begin(), text.end(), bytes,
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// Both sides are cut at their NUL and at `cap` first. Example: cap 24 matches "ABC" against a
// field holding "ABC" then zeros, but not against "ABCD".
bool name_matches(std::span<const std::uint8_t> field, std::string_view name, std::size_t cap)
{
    const std::size_t length = bounded_length(name, cap);
    return bounded_length(field, cap) == length && same_bytes(name.substr(0, length), field.data());
}

// The record of type R at `offset` of the loaded database, when it lies within.
template <typename R>
std::optional<R> loaded_record(std::uint64_t offset)
{
    const std::uint64_t loaded = device_file_length();
    // offset is tested before the subtraction so the subtraction cannot wrap.
    if (offset > loaded || R::record_size > loaded - offset) {
        return std::nullopt;
    }
    R record;
    record.assign(std::span<const std::uint8_t>(device_buff).subspan(static_cast<std::size_t>(offset), R::record_size));
    return record;
}

}  // namespace

std::uint8_t find_manuf_index_addr(std::string_view name)
{
    for (std::uint32_t i = 0; i < sfhead.manuf_count(); ++i) {
        const auto maker = working_manuf(i);
        if (!maker) {
            // A manufacturer record outside the loaded bytes ends the search at once; later
            // entries are not tried.
            return 1;
        }
        if (!name_matches(maker->record.name(), name, manuf_name_cap)) {
            continue;
        }
        const auto first_device = manuf_device(maker->record, 0);
        if (!first_device) {
            return 1;
        }
        // All four selection fields change only after both records are found, so a failure leaves
        // the selection as it was.
        smanuf = maker->record;
        sdevi = first_device->record;
        sfhead.set_sel_manuf_index(i);
        sfhead.set_sel_manuf_offset(maker->offset);
        sfhead.set_sel_device_index(0);
        sfhead.set_sel_device_offset(first_device->offset);
        return 0;
    }
    return 1;
}

std::uint8_t find_device_index_addr(std::string_view name)
{
    for (std::uint32_t i = 0; i < smanuf.device_count(); ++i) {
        const auto device = manuf_device(smanuf, i);
        if (!device) {
            return 1;
        }
        if (name_matches(device->record.name(), name, device_name_cap)) {
            sdevi = device->record;
            sfhead.set_sel_device_index(i);
            sfhead.set_sel_device_offset(device->offset);
            return 0;
        }
    }
    return 1;
}

std::optional<located<manuf_def>> working_manuf(std::uint32_t index)
{
    const std::uint64_t offset = sfhead.manuf_table() + std::uint64_t{index} * manuf_def::record_size;
    const auto maker = loaded_record<manuf_def>(offset);
    if (!maker) {
        return std::nullopt;
    }
    return located<manuf_def>{*maker, static_cast<std::uint32_t>(offset)};
}

std::optional<located<device_def>> manuf_device(const manuf_def& maker, std::uint32_t index)
{
    const std::uint64_t offset = maker.first_device() + std::uint64_t{index} * device_def::record_size;
    const auto device = loaded_record<device_def>(offset);
    if (!device) {
        return std::nullopt;
    }
    return located<device_def>{*device, static_cast<std::uint32_t>(offset)};
}

std::uint32_t manuf_Search(const device_def& record, std::string_view text)
{
    const auto name = record.name();
    // Example: a 4-byte text is tried at starts 0..19; a text of 24 bytes or more is never tried
    // and gives 0.
    for (std::size_t p = 0; p + text.size() < search_window; ++p) {
        if (same_bytes(text, name.data() + p)) {
            return 1;
        }
    }
    return 0;
}

}  // namespace vnt
