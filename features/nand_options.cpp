/*
 * Turns the NAND bytes of the job block into the display state of the NAND options dialog: texts,
 * list indices and enable flags. It also flips the two bytes the dialog's lists change.
 * nand_options only reads the block, while each toggle writes one byte.
 */
#include "features/nand_options.h"

#include "features/nand_tables.h"
#include "features/partition_table.h"

namespace vnt {

namespace {

std::string page_size_text(std::uint16_t page)
{
    if (page == 2048)
        return "2048(2KB)";
    if (page == 4096)
        return "4096(4KB)";
    // Any other page size is shown with its number, e.g. 512 gives "error : 512".
    return "error : " + std::to_string(page);
}

std::string marker_location(std::uint16_t page)
{
    if (page == 2048)
        return "800H";
    if (page == 4096)
        return "1000H";
    // Other page sizes show no marker location.
    return {};
}

std::string block_size_text(std::uint32_t block)
{
    std::string text = std::to_string(block);
    if (block == 131072)
        text += "(128KByte)";
    else if (block == 262144)
        text += "(256KByte)";
    return text;
}

nand_ecc_choice ecc_choice(std::uint8_t value)
{
    if (value == 1)
        return nand_ecc_choice::enable;
    // Values other than 0 and 1 mean the chip has no on-chip ECC.
    return value == 0 ? nand_ecc_choice::disable : nand_ecc_choice::none;
}

// Any nonzero byte selects the second list entry.
int list_item(std::uint8_t value) { return value == 0 ? 0 : 1; }

}  // namespace

nand_options_view nand_options(const wusb_def& job)
{
    nand_options_view view;
    // Only the value 1 selects partition mode; edit and delete also need at least one loaded
    // partition.
    view.partition_mode = job.u8(nand::bad_block_mode) == 1;
    view.edit_delete_enabled = view.partition_mode && load_partitions(job).count > 0;
    // The page and marker texts come from the programming page size at 438, not from the page size
    // at 412.
    const std::uint16_t page = job.u16(nand::program_page_size);
    view.page_size_text = page_size_text(page);
    view.marker_location_text = marker_location(page);
    view.ecc = ecc_choice(job.u8(nand::on_chip_ecc));
    view.verify_ecc_fail_item = list_item(job.u8(nand::verify_ecc_fail));
    view.read_ecc_fail_item = list_item(job.u8(nand::read_ecc_fail));
    view.spare_text = std::to_string(job.u16(nand::spare_size)) + " Byte";
    view.block_text = block_size_text(job.u32(nand::block_size));
    view.auto_setting = job.u8(nand::auto_area) != 0;
    view.start_block = std::to_string(job.u16(nand::start_block));
    view.last_block = std::to_string(job.u16(nand::last_block));
    view.block_count = std::to_string(job.u16(nand::block_count));
    // The block area fields can be edited only while auto setting is off.
    view.block_area_enabled = !view.auto_setting;
    view.erase_area_item = list_item(job.u8(nand::erase_area));
    view.ignore_invalid = job.u8(nand::ignore_invalid) != 0;
    view.mark_invalid = job.u8(nand::mark_invalid) != 0;
    view.check_boot = job.u8(nand::check_boot) != 0;
    view.boot_start = std::to_string(job.u16(nand::boot_start));
    view.boot_count = std::to_string(job.u16(nand::boot_count));
    return view;
}

// 0 becomes 1, and any nonzero value becomes 0.
void toggle_nand_mode(wusb_def& job) { job.put_u8(nand::bad_block_mode, job.u8(nand::bad_block_mode) == 0 ? 1 : 0); }

// 1 becomes 0, and any other value, including the no-ECC values, becomes 1.
void toggle_nand_ecc(wusb_def& job) { job.put_u8(nand::on_chip_ecc, job.u8(nand::on_chip_ecc) == 1 ? 0 : 1); }

}  // namespace vnt
