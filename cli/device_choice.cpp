/*
 * Lists, searches and matches the chips of the loaded device database in device_buff, walking the
 * header's manufacturer table and each manufacturer's run of device records, and makes one chip
 * current. Every lookup rebuilds the full list with database_devices and then filters it.
 * select_device writes the chosen indices and offsets into the header, copies the header back into
 * device_buff, reloads the global manufacturer and device records, and then loads the firmware and
 * configuration files. device_summary reads those global records and the job block's language
 * flag.
 */
#include "cli/device_choice.h"

#include <algorithm>
#include <cctype>

#include "core/byte_text.h"
#include "core/database.h"
#include "core/database_lookup.h"
#include "core/device_record_check.h"
#include "core/device_text.h"
#include "core/globals.h"
#include "core/job_fill.h"
#include "core/load_messages.h"
#include "core/startup_load.h"
#include "core/text_convert.h"
#include "engine/engine_state.h"
#include "features/nand_tables.h"

namespace vnt::cli {

namespace {

// Search texts longer than this find nothing, and search_devices returns an empty list.
constexpr std::size_t longest_search_text = 23;

std::string lower(std::string_view text)
{
    std::string out(text);
    // Each char goes through unsigned char first, because std::tolower is undefined for negative
    // values other than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Loads the configuration file when the chip has registers and takes their defaults.
bool load_config()
{
    // A chip without registers needs no configuration file, so this counts as success.
    if (devi.config_count() == 0)
        return true;
    if (LoadConfigFile() == 0)
        return false;
    // Overwrites the start of the job block's configuration bytes with the chip's defaults, so the
    // destination must be at least as long as cfg_default().
    std::ranges::copy(devi.cfg_default(), wusb.cfg_bytes().begin());
    return true;
}

log_line load_failure(const load_message& message) { return {log_colour::ng, std::string(message.text(wusb.chinese()))}; }

}  // namespace

std::string record_name(const device_def& record) { return field_text(record.name()); }

std::vector<device_entry> database_devices()
{
    std::vector<device_entry> out;
    const std::uint64_t end = device_file_length();
    // Offsets are worked out in 64 bits and checked against the file length, so a truncated table
    // ends the listing early rather than reading past the buffer.
    for (std::uint32_t m = 0; m < fhead.manuf_count(); ++m) {
        const std::uint64_t moff = std::uint64_t{fhead.manuf_table()} + std::uint64_t{m} * manuf_def::record_size;
        if (moff + manuf_def::record_size > end)
            break;
        manuf_def maker;
        maker.assign(std::span(device_buff).subspan(static_cast<std::size_t>(moff), manuf_def::record_size));
        for (std::uint32_t d = 0; d < maker.device_count(); ++d) {
            const std::uint64_t doff = std::uint64_t{maker.first_device()} + std::uint64_t{d} * device_def::record_size;
            // This break ends only the current manufacturer's devices, while the check above ends
            // the whole listing.
            if (doff + device_def::record_size > end)
                break;
            device_entry e{m, static_cast<std::uint32_t>(moff), d, static_cast<std::uint32_t>(doff),
                           field_text(maker.name()), {}};
            e.record.assign(std::span(device_buff).subspan(static_cast<std::size_t>(doff), device_def::record_size));
            out.push_back(std::move(e));
        }
    }
    return out;
}

std::vector<device_entry> search_devices(std::string_view text)
{
    if (text.size() > longest_search_text)
        return {};
    const std::string upper = aA_str(text);
    auto all = database_devices();
    // Keeps the entries for which manuf_Search reports a match (non-zero) against the upper-cased
    // text.
    std::erase_if(all, [&](const device_entry& e) { return manuf_Search(e.record, upper) == 0; });
    return all;
}

std::vector<device_entry> match_device(std::string_view name)
{
    const std::string wanted = lower(name);
    auto all = database_devices();
    std::erase_if(all, [&](const device_entry& e) {
        // An entry stays when either its full name or its type name matches, so several makers'
        // chips with the same name can all be returned.
        return lower(record_name(e.record)) != wanted && lower(ret_Type_name(e.record)) != wanted;
    });
    return all;
}

log_lines select_device(const device_entry& entry)
{
    // This check comes before any global is touched, so a refused record leaves the current
    // selection as it was.
    if (const auto problem = device_record_problem(entry.record))
        return {{log_colour::ng, problem->text(wusb.chinese())}};
    log_lines log;
    fhead.set_sel_manuf_index(entry.manuf_index);
    fhead.set_sel_device_index(entry.device_index);
    fhead.set_sel_manuf_offset(entry.manuf_offset);
    fhead.set_sel_device_offset(entry.device_offset);
    // The header, now carrying the new selection, is written back over the start of the in-memory
    // database.
    std::ranges::copy(fhead.bytes(), device_buff.begin());
    manuf.assign(std::span(device_buff).subspan(entry.manuf_offset, manuf_def::record_size));
    devi = entry.record;
    // A firmware-file failure is only logged, and the selection still goes ahead.
    if (LoadAppFile() == 0)
        log.push_back(load_failure(app_file_load_error));
    // The job block is filled and the NAND defaults applied only when the configuration loaded.
    if (load_config()) {
        fhead_devive_manuf_to_wusb();
        MXIC_Nand_To_Workdata(wusb);
    } else {
        log.push_back(load_failure(config_file_load_error));
    }
    Usb_devChangeDownLoadFalg = 1;
    clear_image_buffer();
    return log;
}

log_lines load_startup()
{
    auto failure = load_startup_state();
    // The NAND defaults are applied only after a start-up with no failure messages.
    if (failure.empty())
        MXIC_Nand_To_Workdata(wusb);
    return failure;
}

log_lines device_summary()
{
    const bool zh = wusb.chinese();
    return {
        {log_colour::info, std::string(zh ? "供应商名: " : "Manufacturer: ") + field_text(manuf.name())},
        {log_colour::info, std::string(zh ? "芯片型号: " : "Device Type : ") + ret_Type_name(devi)},
        {log_colour::info, std::string(zh ? "内存大小: " : "Device Size : ") + ret_flash_size(devi.chip_size())},
    };
}

}  // namespace vnt::cli
