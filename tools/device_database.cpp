/*
 * Builds the device database image and the per-layout configuration texts from parsed chip rows
 * and register layouts, all in memory. build_device_data first checks every row's layout reference
 * and the table capacities, collecting every problem, and returns before any byte is laid out if
 * there is one. It then groups rows by maker and writes one manuf_def per maker and one device_def
 * per chip into a zero-filled buffer. The header goes in last, because its selection fields are
 * only known once the loop has found the default chip. Configuration texts are produced only for
 * layouts that some chip uses.
 */
#include "tools/device_database.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <map>

#include "core/db_records.h"
#include "tools/chip_families.h"
#include "tools/config_key.h"
#include "tools/config_text.h"

namespace vnt {

namespace {

// Number of maker records that fit between the two table offsets; the maker table ends where the
// device table begins.
constexpr std::size_t max_makers = (db_device_table_offset - db_manuf_table_offset) / manuf_def::record_size;
// Number of device records that fit between the start of the device table and the 4 MiB file
// limit.
constexpr std::size_t max_devices = (max_database_bytes - db_device_table_offset) / device_def::record_size;

// Manufacturers in alphabetical order whatever their case; names differing
// only in case stay separate makers.
struct maker_order {
    // Compares ASCII-lowered copies first and uses byte order only on a tie. For example, "Adesto"
    // sorts before "ATMEL" because "adesto" < "atmel". "Winbond" sorts before "winbond" because
    // 'W' is below 'w'.
    bool operator()(const std::string& a, const std::string& b) const
    {
        const auto lower = [](std::string s) {
            std::transform(s.begin(), s.end(), s.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
            return s;
        };
        const auto la = lower(a);
        const auto lb = lower(b);
        return la != lb ? la < lb : a < b;
    }
};

using maker_groups = std::map<std::string, std::vector<const chip_row*>, maker_order>;

// Maps each maker to pointers into rows, so rows must outlive the result. Within a maker, chips
// sort by chip_type, then by device name; stable_sort keeps table order for equal keys.
maker_groups group_by_maker(const std::vector<chip_row>& rows)
{
    maker_groups groups;
    for (const auto& row : rows)
        groups[row.maker].push_back(&row);
    for (auto& [maker, chips] : groups)
        std::stable_sort(chips.begin(), chips.end(), [](const chip_row* a, const chip_row* b) {
            return a->chip_type != b->chip_type ? a->chip_type < b->chip_type : a->device_name() < b->device_name();
        });
    return groups;
}

// Zero-fills the whole fixed field, then copies the text without a terminator. The assert requires
// the text to be shorter than the field, so at least one zero byte always follows it.
void put_text(std::span<std::uint8_t> field, std::string_view text)
{
    assert(text.size() < field.size());
    std::fill(field.begin(), field.end(), std::uint8_t{0});
    std::memcpy(field.data(), text.data(), text.size());
}

// The programmer moves security registers as three equal registers in one
// transfer of at most 8 KiB; OTP areas of another shape are not offered.
std::uint32_t security_area(const chip_row& row)
{
    // A 768-byte area passes because 768 = 3 × 256. A size of 1024 yields 0 because 1024 % 3 is 1.
    // So does any size above max_secreg_bytes, or any row without has_secreg.
    const auto size = row.secreg_size;
    return row.has_secreg && size != 0 && size % 3 == 0 && size <= max_secreg_bytes ? size : 0;
}

// Appends one message per problem instead of stopping, so a single row can report several. Rows
// with no reg_layout are not checked at all. After an unknown layout name the remaining checks are
// skipped, since they need the layout.
void check_layout(const chip_row& row, const layout_set& layouts, std::vector<std::string>& errors)
{
    if (row.reg_layout.empty())
        return;
    const auto* layout = layouts.find(row.reg_layout);
    if (!layout) {
        errors.push_back(row.where() + ": unknown register layout '" + row.reg_layout + "'");
        return;
    }
    if (row.chip_type != 1 && row.chip_type != 2)
        errors.push_back(row.where() + ": only SPI flash chips have register descriptions");
    // A missing status_regs counts as a mismatch, so a row that names a layout must state its
    // register count.
    if (!row.status_regs || *row.status_regs != layout->registers.size())
        errors.push_back(row.where() + ": status_regs does not match the " + std::to_string(layout->registers.size()) +
                         " registers of layout " + layout->name);
    const auto key = section_key(row.device_name());
    if (key.empty() || key.size() > max_section_key)
        errors.push_back(row.where() + ": configuration section key '" + key + "' must be 1 to " +
                         std::to_string(max_section_key) + " characters");
}

// Fills one fixed-size device record. The row's chip_type must name a known family; this is
// asserted, not reported.
device_def device_record(const chip_row& row, const register_layout* layout)
{
    const auto family = find_chip_family(row.chip_type);
    assert(family);
    device_def dev;
    put_text(dev.name(), row.device_name());
    put_text(dev.app_file(), family->app_file);
    dev.set_start_addr(0);
    dev.set_chip_size(row.size);
    dev.set_chip_id(row.chip_id);
    dev.set_chip_type(row.chip_type);
    dev.set_pin_count(row.pins);
    dev.set_id_cmd(row.id_cmd);
    dev.set_volt(row.volt);
    dev.set_nand_page_size(row.nand_page);
    dev.set_nand_spare_size(row.nand_spare);
    dev.set_nand_block_size(row.nand_block);
    // Chips without a layout get no config file name, config count or register defaults written.
    if (layout) {
        put_text(dev.config_file(), layout->file);
        dev.set_config_count(static_cast<std::uint8_t>(layout->registers.size()));
        for (std::size_t r = 0; r < layout->registers.size(); ++r)
            dev.cfg_default()[r] = layout->registers[r].default_value;
    }
    const std::uint8_t erase = family->erase_and_blank_check ? 1 : 0;
    // Five operation flags. The first two follow the family's erase-and-blank-check setting, the
    // next two are always on, and the last is on only when a register layout exists.
    const std::uint8_t ops[5] = {erase, erase, 1, 1, static_cast<std::uint8_t>(layout ? 1 : 0)};
    std::copy(std::begin(ops), std::end(ops), dev.operations().begin());
    // The record carries a security size only when security_area accepts it; otherwise has_secreg
    // is cleared even if the table set it.
    const auto secreg = security_area(row);
    dev.set_has_secreg(secreg != 0 ? 1 : 0);
    dev.set_secreg_size(secreg);
    return dev;
}

// The header of the shipped file holds the table offsets and counts plus the settings a fresh
// installation starts with. build_device_data fills in the selection fields later.
fhead_def shipped_header(std::size_t makers, std::size_t devices)
{
    fhead_def head;
    head.set_manuf_table(db_manuf_table_offset);
    head.set_device_table(db_device_table_offset);
    head.set_manuf_count(static_cast<std::uint32_t>(makers));
    head.set_device_count(static_cast<std::uint32_t>(devices));
    head.set_clear_buff(1);
    head.set_sound_on(1);
    head.set_language(0);  // English
    head.set_check_pins(1);
    head.set_check_id(1);
    head.set_id_fail_action(0);  // ask the operator
    head.set_erase_mode(1);      // "Chip Erase"
    return head;
}

}  // namespace

device_data build_device_data(const std::vector<chip_row>& rows, const layout_set& layouts,
                              const default_chip& selection)
{
    device_data out;
    // Every row is checked before grouping, so all layout errors are reported together with any
    // capacity errors.
    for (const auto& row : rows)
        check_layout(row, layouts, out.errors);
    const auto groups = group_by_maker(rows);
    if (groups.size() > max_makers)
        out.errors.push_back(std::to_string(groups.size()) + " manufacturers; the file holds at most " +
                             std::to_string(max_makers));
    if (rows.size() > max_devices)
        out.errors.push_back(std::to_string(rows.size()) + " chips; the file holds at most " +
                             std::to_string(max_devices));
    // Nothing is laid out once anything has failed, which keeps errors and output exclusive.
    if (!out.errors.empty())
        return out;

    // Header, maker table and device table share one buffer sized exactly for the devices; any
    // gaps stay zero.
    std::vector<std::uint8_t> file(db_device_table_offset + rows.size() * device_def::record_size, 0);
    std::map<std::string, std::vector<std::string>> sections;  // config file -> keys in first-use order
    fhead_def head = shipped_header(groups.size(), rows.size());
    bool selected = false;
    std::size_t maker_index = 0;
    // Device records are contiguous in maker order, so each maker's first_device is the running
    // offset. With makers of 3 and 2 chips, the second maker starts at db_device_table_offset + 3
    // × device_def::record_size.
    std::size_t device_offset = db_device_table_offset;
    for (const auto& [maker, chips] : groups) {
        manuf_def manuf;
        const auto maker_offset = db_manuf_table_offset + maker_index * manuf_def::record_size;
        put_text(manuf.name(), maker);
        manuf.set_first_device(static_cast<std::uint32_t>(device_offset));
        manuf.set_device_count(static_cast<std::uint32_t>(chips.size()));
        std::memcpy(file.data() + maker_offset, manuf.data(), manuf_def::record_size);

        for (std::size_t i = 0; i < chips.size(); ++i) {
            const auto* layout = chips[i]->reg_layout.empty() ? nullptr : layouts.find(chips[i]->reg_layout);
            const auto dev = device_record(*chips[i], layout);
            std::memcpy(file.data() + device_offset, dev.data(), device_def::record_size);
            if (layout) {
                // Keys are deduplicated per config file because different device names may give
                // the same section key. The first use of a key fixes its place in the text.
                auto& keys = sections[layout->file];
                const auto key = section_key(chips[i]->device_name());
                if (std::find(keys.begin(), keys.end(), key) == keys.end())
                    keys.push_back(key);
            }
            // The maker match is exact, so case matters here even though sorting ignores it. The
            // stored device index counts within the maker, not across the whole table.
            if (maker == selection.maker && chips[i]->device_name() == selection.device_name) {
                head.set_sel_manuf_index(static_cast<std::uint32_t>(maker_index));
                head.set_sel_device_index(static_cast<std::uint32_t>(i));
                head.set_sel_manuf_offset(static_cast<std::uint32_t>(maker_offset));
                head.set_sel_device_offset(static_cast<std::uint32_t>(device_offset));
                selected = true;
            }
            device_offset += device_def::record_size;
        }
        ++maker_index;
    }
    // No database is produced unless the default chip was found, since the header's selection
    // fields must point at a real record.
    if (!selected) {
        out.errors.push_back("the default chip " + std::string(selection.device_name) + " of " +
                             std::string(selection.maker) + " is not in the table");
        return out;
    }
    // Written only now, after the loop has set the selection fields.
    std::memcpy(file.data(), head.data(), fhead_def::record_size);
    out.database = std::move(file);
    // Config files follow the order of the layouts, not of the chips, and unused layouts produce
    // none.
    for (const auto& layout : layouts.layouts)
        if (const auto it = sections.find(layout.file); it != sections.end())
            out.config_files.push_back({layout.file, config_file_text(layout, it->second)});
    return out;
}

}  // namespace vnt
