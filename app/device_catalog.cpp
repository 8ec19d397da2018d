/*
 * Reads manufacturer and device records straight out of the loaded database bytes and returns them
 * as device_entry values: every device, those the selection search finds, and those matching a
 * typed name. It also builds the log's summary lines for the current chip. Every query goes
 * through walk_devices, which visits manufacturers in table order and each one's devices in turn,
 * copying every record out of device_buff. search_key applies the shared length limit and the
 * aA_str conversion before manuf_Search compares.
 */
#include "app/device_catalog.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <span>

#include "core/bi_text.h"
#include "core/byte_text.h"
#include "core/database.h"
#include "core/database_lookup.h"
#include "core/device_text.h"
#include "core/globals.h"
#include "core/text_convert.h"

namespace vnt::app {

namespace {

// Longer search texts get no key from search_key, so they find nothing.
constexpr std::size_t longest_search_text = 23;

constexpr bi_text manufacturer_caption{"Manufacturer: ", "供应商名: "};
constexpr bi_text type_caption{"Device Type : ", "芯片型号: "};
constexpr bi_text size_caption{"Device Size : ", "内存大小: "};

std::string lower(std::string_view text)
{
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Calls `visit` with every device of the loaded database in table order.
template <typename Visitor>
void walk_devices(Visitor visit)
{
    // Offsets are computed in 64 bits so that index times record size cannot wrap before being
    // compared with the database length.
    const std::uint64_t end = device_file_length();
    for (std::uint32_t m = 0; m < fhead.manuf_count(); ++m) {
        const std::uint64_t moff = std::uint64_t{fhead.manuf_table()} + std::uint64_t{m} * manuf_def::record_size;
        // A manufacturer record that would run past the end stops the whole walk, so a cut-short
        // file yields only the complete records before the cut.
        if (moff + manuf_def::record_size > end)
            return;
        manuf_def maker;
        maker.assign(std::span(device_buff).subspan(static_cast<std::size_t>(moff), manuf_def::record_size));
        for (std::uint32_t d = 0; d < maker.device_count(); ++d) {
            const std::uint64_t doff = std::uint64_t{maker.first_device()} + std::uint64_t{d} * device_def::record_size;
            // A device record past the end skips only the rest of this manufacturer's devices; the
            // walk goes on with the next manufacturer.
            if (doff + device_def::record_size > end)
                break;
            device_entry e{
                m, static_cast<std::uint32_t>(moff), d, static_cast<std::uint32_t>(doff), field_text(maker.name()), {}};
            e.record.assign(std::span(device_buff).subspan(static_cast<std::size_t>(doff), device_def::record_size));
            visit(std::move(e));
        }
    }
}

// The search text as the dialog compares it; nothing when it is too long.
std::optional<std::string> search_key(std::string_view text)
{
    if (text.size() > longest_search_text)
        return std::nullopt;
    // The key is the text in its aA_str form, the form manuf_Search compares against.
    return aA_str(text);
}

}  // namespace

std::string record_name(const device_def& record) { return field_text(record.name()); }

std::vector<device_entry> database_devices()
{
    std::vector<device_entry> out;
    walk_devices([&](device_entry e) { out.push_back(std::move(e)); });
    return out;
}

std::vector<device_entry> search_devices(std::string_view text)
{
    std::vector<device_entry> out;
    const auto key = search_key(text);
    // A text that is too long returns an empty list without walking the database.
    if (!key)
        return out;
    walk_devices([&](device_entry e) {
        if (manuf_Search(e.record, *key) != 0)
            out.push_back(std::move(e));
    });
    return out;
}

device_lookup lookup_device(std::string_view name)
{
    device_lookup found;
    // Exact matching lowers both sides with lower(), so any letter case matches and there is no
    // length limit; a name over 23 characters can still match but finds no candidates.
    const std::string wanted = lower(name);
    const auto key = search_key(name);
    walk_devices([&](device_entry e) {
        const bool searched = key && manuf_Search(e.record, *key) != 0;
        // A device can land in both lists. It is copied into matches before being moved into
        // candidates, so this order must stay.
        if (lower(record_name(e.record)) == wanted || lower(ret_Type_name(e.record)) == wanted)
            found.matches.push_back(e);
        if (searched)
            found.candidates.push_back(std::move(e));
    });
    return found;
}

// Describes the current chip (manuf and devi), not a walked entry; the captions come in the
// language chosen through wusb.
log_lines device_summary()
{
    return {
        {log_colour::info, manufacturer_caption.in(wusb) + field_text(manuf.name())},
        {log_colour::info, type_caption.in(wusb) + ret_Type_name(devi)},
        {log_colour::info, size_caption.in(wusb) + ret_flash_size(devi.chip_size())},
    };
}

}  // namespace vnt::app
