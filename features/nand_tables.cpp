/*
 * Fills the NAND area of the job block when an SPI NAND device is chosen. MXIC_Nand_To_Workdata
 * dispatches on the maker name. Winbond parts go to Winbond_Nand_To_Workdata, Macronix parts take
 * page, spare, block size and on-chip ECC from their table, and other makers keep the geometry
 * already in the block. set_common_fields then runs last, reading the page and block size left in
 * the block to derive the block counts and write fixed defaults.
 */
#include "features/nand_tables.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vnt {

namespace {

struct nand_part {
    std::string_view name_prefix;
    std::uint16_t page;
    std::uint16_t spare;
    std::uint32_t block;
    // Stored at 433, where 1 is on and 0 is off; by nand_options' reading, the Macronix entries
    // with 2 show as having no on-chip ECC.
    std::uint8_t ecc;
};

constexpr std::uint32_t block_128k = 131072;
constexpr std::uint32_t block_256k = 262144;

// Matched by prefix in table order, so the first entry whose prefix begins the device name wins.
constexpr std::array<nand_part, 17> macronix_parts{{
    {"MX35LF1G24AD", 2048, 128, block_128k, 2},
    {"MX35LF1GE4AB", 2048, 64, block_128k, 1},
    {"MX35LF2G14AC", 2048, 64, block_128k, 2},
    {"MX35LF2G24AD", 2048, 128, block_128k, 2},
    {"MX35LF2GE4AD", 2048, 64, block_128k, 1},
    {"MX35LF4G24AD", 4096, 256, block_256k, 2},
    {"MX35LF4GE4AD", 4096, 128, block_256k, 1},
    {"MX35UF1GE4AC", 2048, 64, block_128k, 1},
    {"MX35UF1G14AC", 2048, 64, block_128k, 2},
    {"MX35UF1G24AD", 2048, 128, block_128k, 2},
    {"MX35UF1GE4AD", 2048, 64, block_128k, 1},
    {"MX35UF2GE4AC", 2048, 64, block_128k, 1},
    {"MX35UF2G14AC", 2048, 64, block_128k, 2},
    {"MX35UF2G24AD", 2048, 128, block_128k, 2},
    {"MX35UF2GE4AD", 2048, 64, block_128k, 1},
    {"MX35UF4G24AD", 4096, 256, block_256k, 2},
    {"MX35UF4GE4AD", 4096, 128, block_256k, 1},
}};

constexpr std::array<nand_part, 11> winbond_parts{{
    {"W25N512GV", 2048, 64, block_128k, 1},
    {"W25N512GW", 2048, 64, block_128k, 1},
    {"W25N01GV", 2048, 64, block_128k, 1},
    {"W25N01GW", 2048, 64, block_128k, 1},
    {"W25N01JW", 2048, 64, block_128k, 1},
    {"W25N02JW", 2048, 64, block_128k, 1},
    {"W25N01KV", 2048, 96, block_128k, 1},
    {"W25N02KV", 2048, 128, block_128k, 1},
    {"W25N04KV", 2048, 128, block_128k, 1},
    {"W25N02KW", 2048, 128, block_128k, 1},
    {"W25N04KW", 2048, 128, block_128k, 1},
}};

bool name_starts_with(std::span<const std::uint8_t> name, std::string_view prefix)
{
    // Byte-wise prefix test; a name shorter than the prefix never matches.
    return prefix.size() <= name.size() && std::equal(prefix.begin(), prefix.end(), name.begin());
}

template <std::size_t N>
const nand_part* find_part(const std::array<nand_part, N>& parts, std::span<const std::uint8_t> name)
{
    const auto it = std::find_if(parts.begin(), parts.end(),
                                 [&](const nand_part& part) { return name_starts_with(name, part.name_prefix); });
    return it == parts.end() ? nullptr : &*it;
}

void set_geometry(wusb_def& job, const nand_part& part)
{
    job.put_u16(nand::page_size, part.page);
    job.put_u16(nand::spare_size, part.spare);
    job.put_u32(nand::block_size, part.block);
    job.put_u8(nand::on_chip_ecc, part.ecc);
}

// The settings common to every known part, once the geometry is in place.
int set_common_fields(wusb_def& job)
{
    const std::uint16_t page = job.u16(nand::page_size);
    // Checked before this function writes anything, so an odd page size leaves the defaults
    // untouched, though geometry the caller already set stays.
    if (page != 2048 && page != 4096)
        return 1;
    const std::uint32_t block = job.u32(nand::block_size);
    // Chip size divided by block size, e.g. 134217728 / 131072 = 1024; a zero block size gives 0
    // instead of dividing.
    const auto blocks = static_cast<std::uint16_t>(block == 0 ? 0 : job.chip_size() / block);
    job.put_u16(nand::page_size_copy, page);
    job.put_u8(nand::zero_422, 0);
    job.put_u16(nand::program_page_size, page);
    job.put_u8(nand::bad_block_mode, 0);
    job.put_u16(nand::ecc_frame, 512);
    job.put_u8(nand::max_bit_errors, 2);
    // Auto area is switched on with the whole chip as the block range, and the boot check covers
    // one block starting at block 0.
    job.put_u8(nand::auto_area, 1);
    job.put_u16(nand::start_block, 0);
    job.put_u16(nand::last_block, blocks);
    job.put_u16(nand::block_count, blocks);
    job.put_u8(nand::check_boot, 1);
    job.put_u16(nand::boot_start, 0);
    job.put_u16(nand::boot_count, 1);
    job.put_u8(nand::ignore_invalid, 1);
    job.put_u8(nand::mark_invalid, 1);
    return 0;
}

// Makers without a table: the geometry the device record put into the block
// stays, and their parts run with the on-chip ECC most SPI NAND parts ship
// enabled.
int use_record_geometry(wusb_def& job)
{
    // A zero block size means the device record gave no geometry, and then nothing is written.
    if (job.u32(nand::block_size) == 0)
        return 1;
    // Set before the page check, so it stays 1 even when set_common_fields returns 1.
    job.put_u8(nand::on_chip_ecc, 1);
    return set_common_fields(job);
}

}  // namespace

int MXIC_Nand_To_Workdata(wusb_def& job)
{
    // Only this entry point tests the chip type; calling Winbond_Nand_To_Workdata directly skips
    // the test.
    if (job.chip_type() != chip_spi_nand)
        return 1;
    if (name_starts_with(job.manuf_name(), "Winbond"))
        return Winbond_Nand_To_Workdata(job);
    if (!name_starts_with(job.manuf_name(), "Macronix"))
        return use_record_geometry(job);
    const nand_part* part = find_part(macronix_parts, job.device_name());
    // An unlisted Macronix part falls back to the first table entry's geometry.
    set_geometry(job, part ? *part : macronix_parts.front());
    return set_common_fields(job);
}

int Winbond_Nand_To_Workdata(wusb_def& job)
{
    // A Winbond part not in the table keeps the geometry already in the block.
    if (const nand_part* part = find_part(winbond_parts, job.device_name()))
        set_geometry(job, *part);
    if (set_common_fields(job) != 0)
        return 1;
    // Written only after the common fields succeed: both ECC-failure actions get 0, the first list
    // entry.
    job.put_u8(nand::verify_ecc_fail, 0);
    job.put_u8(nand::read_ecc_fail, 0);
    return 0;
}

}  // namespace vnt
