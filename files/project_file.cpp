/*
 * Saves and opens project files that hold a chip image, the job block, the database header and the
 * programmer firmware in one file. save_project puts the job block and fhead into a header block,
 * stamps its sum, scrambles it with XORS_V5P and writes image, block and firmware through a
 * file_replacement. open_project reads the header block and firmware into temporaries, unscrambles
 * them, and checks the sum and the selected records against the database now loaded before it
 * changes UserBuff, wusb, fhead or app_buff. LoadProjectFile then runs on the new wusb and fhead
 * to reload the companion files and derive the Auto-page states, the programming area and the
 * register descriptions.
 */
#include "files/project_file.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <vector>

#include "core/bi_text.h"
#include "core/checksum.h"
#include "core/database.h"
#include "core/device_record_check.h"
#include "core/device_text.h"
#include "core/file_save/file_replacement.h"
#include "core/globals.h"
#include "core/hex_text.h"
#include "core/load_messages.h"
#include "core/save_failure_text.h"
#include "features/config_names.h"
#include "features/mixing_table.h"
#include "features/nand_tables.h"
#include "files/image_rules.h"

namespace vnt {

namespace {

constexpr std::size_t job_block_size = wusb_def::record_size;
constexpr std::size_t header_offset = job_block_size;
// open_project copies fhead only from this offset on, so the table layout of the database now
// loaded stays in force.
constexpr std::size_t header_kept_bytes = 44;  // table offsets and counts of the loaded database

constexpr bi_text load_failed{"loadFile = fail !", "加载文件 = 失败 !"};
constexpr bi_text load_size{"load File Size= 0x", "加载文件大小= 0x"};

using header_block = std::array<std::uint8_t, project_header_size>;

// The sum covers bytes 0..3055 and is stored at 3068, outside that span, so storing it leaves the
// sum unchanged.
std::uint32_t block_sum(const header_block& block) { return byte_sum(std::span(block).first(project_sum_span)); }

// Whether `offset` is the start of record i < count of a table at `table`.
bool names_record(std::uint32_t offset, std::uint32_t table, std::uint32_t count, std::size_t record_size)
{
    // An offset below the table names no record, and this test also keeps the subtraction below
    // from wrapping.
    if (offset < table)
        return false;
    // Example: table 0x100, record size 0x40, count 3: offset 0x180 gives distance 0x80, which is
    // 2 whole records, and 2 < 3 accepts it; offset 0x1C0 gives record 3 and is refused.
    const std::uint64_t distance = offset - table;
    return distance % record_size == 0 && distance / record_size < count;
}

// Whether the device record at `offset` of the loaded database can describe a chip.
bool usable_device(std::uint32_t offset)
{
    device_def record;
    // device_buff must hold record_size bytes from offset on; selection_valid calls this only
    // after names_record accepted the offset.
    record.assign(std::span(device_buff).subspan(offset, device_def::record_size));
    return !device_record_problem(record);
}

// The project's selection must name a manufacturer record and a device
// record of the database now loaded (its tables are described by `loaded`),
// and that device record must describe a chip.
bool selection_valid(const fhead_def& project, const fhead_def& loaded)
{
    // A device file length of 0 refuses every selection; the && chain only calls usable_device for
    // an offset that names a device record.
    return device_file_length() != 0 &&
           names_record(project.sel_manuf_offset(), loaded.manuf_table(), loaded.manuf_count(),
                        manuf_def::record_size) &&
           names_record(project.sel_device_offset(), loaded.device_table(), loaded.device_count(),
                        device_def::record_size) &&
           usable_device(project.sel_device_offset());
}

// The failure message, in the job block's language.
log_line fail_line(const wusb_def& job) { return {log_colour::ng, load_failed.in(job)}; }

bool read_at(std::ifstream& file, std::uint64_t offset, std::span<std::uint8_t> into)
{
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(into.size()));
    // True only when the whole span was filled, so a read that runs past the end of the file
    // fails.
    return static_cast<std::size_t>(file.gcount()) == into.size();
}

bool step_supported(const device_def& dev, std::size_t step)
{
    // The write-configuration step depends on the device having configuration entries; every other
    // step depends on the device's operation flag at that step's index being 1.
    return step == step_write_config ? dev.config_count() != 0 : dev.operations()[step] == 1;
}

}  // namespace

void Item_save(wusb_def& job) { std::ranges::copy(job.auto_steps(), job.offline_steps().begin()); }

void XORS_V5P(std::span<std::uint8_t> block)
{
    // XOR with a repeating key, so applying it twice gives the original bytes back; save scrambles
    // with it and open unscrambles with it.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] ^= mixing_table[i % project_key_size];
}

log_lines save_project(const std::filesystem::path& path)
{
    const std::uint64_t size = devi.chip_size();
    // The file takes the image plus the trailer, so that total must fit in UserBuff; a larger chip
    // is refused with EFBIG before anything is written.
    if (size + project_trailer_size > UserBuff.size())
        return {save_failed_line({path, EFBIG}, wusb.chinese())};
    // Runs before wusb is copied, so the saved job block carries the copied step flags.
    Item_save(wusb);

    header_block block;
    // Bytes after the job block and header, up to the sum, stay 0xFF.
    block.fill(0xFF);
    std::ranges::copy(wusb.bytes(), block.begin());
    std::ranges::copy(fhead.bytes(), block.begin() + header_offset);
    // The sum is taken over the plain block before scrambling; open_project unscrambles first and
    // then sums again.
    store_le32(block.data() + project_sum_offset, block_sum(block));
    XORS_V5P(block);

    file_replacement file(path);
    file.write(std::span(UserBuff).first(size + project_spare_size));
    file.write(block);
    file.write(std::span(app_buff).first(app_firmware_size));
    if (const auto failure = file.commit())
        return {save_failed_line(*failure, wusb.chinese())};
    // Example: a 4096-byte chip gives 4096 + 71680 = 0x12800.
    return {{log_colour::ok, "Save file size= 0x" + decToHex(static_cast<std::uint32_t>(size + project_trailer_size))}};
}

std::optional<project_item_states> LoadProject_proItemDisp_init(wusb_def& job)
{
    const std::uint8_t type = job.chip_type();
    // Other chip types return nothing, so the caller leaves their boxes as they are.
    if (type != chip_spi_nor && type != chip_spi_nand && type != chip_i2c_eeprom && type != chip_microwire_eeprom)
        return std::nullopt;
    const bool spi = type == chip_spi_nor || type == chip_spi_nand;

    project_item_states items;
    auto steps = job.auto_steps();
    for (std::size_t step = step_erase; step <= step_write_config; ++step) {
        // The configuration step is offered only for SPI chips, erase and blank check are not
        // offered for I2C EEPROMs, and program and verify are offered for all four types.
        const bool offered = step == step_write_config ? spi : step >= step_program || type != chip_i2c_eeprom;
        const bool available = offered && step_supported(devi, step);
        const bool checked = available && steps[step] == 1;
        // The job block's flag is rewritten, so a step the device lacks is cleared in the job and
        // not only in the view.
        steps[step] = checked ? 1 : 0;
        items.steps[step] = {checked, available};
    }
    const bool security_available = spi && devi.has_secreg() == 1;
    const bool security_checked = security_available && job.secreg_on() == 1;
    job.set_secreg_on(security_checked ? 1 : 0);
    items.security = {security_checked, security_available};
    items.read_id_enabled = spi && job.check_id() == 1;
    return items;
}

bool LoadProjectFile(project_open_result& result)
{
    // The project's selection must be current before the companion files are loaded, because devi
    // decides which files and defaults apply.
    copy_selected_records();
    const auto failure = [&](const bi_text& message) {
        // Assigning, not appending, replaces any log lines gathered so far with the single failure
        // message.
        result.log = {{log_colour::ng, std::string(message.text(fhead.language() != 0))}};
        return false;
    };
    if (LoadAppFile() == 0)
        return failure(app_file_load_error);
    if (LoadMainCoreFile() == 0)
        return failure(main_core_load_error);
    if (devi.config_count() != 0) {
        if (LoadConfigFile() == 0)
            return failure(config_file_load_error);
        // The device's defaults overwrite the configuration bytes that came from the project file.
        std::ranges::copy(devi.cfg_default(), wusb.cfg_bytes().begin());
    }
    MXIC_Nand_To_Workdata(wusb);
    result.items = LoadProject_proItemDisp_init(wusb);
    result.area = disp_secReg_flash(wusb, ret_flash_size(devi.chip_size()));
    const log_lines warnings = verify_current_config_byte_long(config_text(), devi, wusb);
    result.log.insert(result.log.end(), warnings.begin(), warnings.end());
    config_descriptions names;
    Set_Config_Load(config_text(), devi, wusb, names);
    return true;
}

project_open_result open_project(const std::filesystem::path& path)
{
    project_open_result result;
    // Opened at the end so tellg gives the length; a file that cannot be opened gives length 0 and
    // is refused.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::uint64_t length = file ? static_cast<std::uint64_t>(file.tellg()) : 0;
    if (length == 0) {
        result.log.push_back(fail_line(wusb));
        return result;
    }
    result.log.push_back({log_colour::ok, load_size.in(wusb) + decToHex(static_cast<std::uint32_t>(length))});
    // Too short to hold the trailer, or larger than UserBuff, is refused after the size line has
    // been logged.
    if (length < project_trailer_size || length > UserBuff.size()) {
        result.log.push_back(fail_line(wusb));
        return result;
    }

    // Everything is checked in temporaries before anything current changes.
    const std::uint64_t block_at = length - project_tail_size;
    header_block block;
    std::vector<std::uint8_t> firmware(app_firmware_size);
    if (!read_at(file, block_at, block) || !read_at(file, block_at + project_header_size, firmware)) {
        result.log.push_back(fail_line(wusb));
        return result;
    }
    XORS_V5P(block);
    fhead_def project_head;
    project_head.assign(std::span(block).subspan(header_offset, fhead_def::record_size));
    if (load_le32(block.data() + project_sum_offset) != block_sum(block) || !selection_valid(project_head, fhead)) {
        result.log.push_back(fail_line(wusb));
        return result;
    }

    DevicebuffSize = devi.chip_size();
    // Chip bytes that the file does not cover read as blank, and the count is clipped to the
    // buffer.
    std::fill_n(UserBuff.begin(), std::min<std::size_t>(DevicebuffSize, UserBuff.size()), 0xFF);
    // Past this point only a read error (the file changing under us) can
    // stop the load; the job block is then still untouched.
    if (!read_at(file, 0, std::span(UserBuff).first(block_at))) {
        result.log.push_back(fail_line(wusb));
        return result;
    }
    // UserBuff then follows the file's layout up to `length`, with the header block in its
    // unscrambled form.
    std::ranges::copy(block, UserBuff.begin() + static_cast<std::ptrdiff_t>(block_at));
    std::ranges::copy(firmware, UserBuff.begin() + static_cast<std::ptrdiff_t>(block_at + project_header_size));

    wusb.assign(std::span(block).first(job_block_size));
    std::ranges::copy(project_head.bytes().subspan(header_kept_bytes), fhead.bytes().begin() + header_kept_bytes);
    std::ranges::copy(firmware, app_buff.begin());
    remember_object_path(path.string());

    result.loaded = true;
    result.data_file = path.string();
    result.companions_loaded = LoadProjectFile(result);
    // Set after LoadProjectFile, so the chip size comes from the project's selected device.
    wusb.set_prog_len(devi.chip_size());
    // Summed over UserBuff, which holds the unscrambled header block, not the bytes on disk.
    result.file_sum_text = checksum_text(byte_sum(std::span(UserBuff).first(length)));
    result.buffer_sum_text = userDataCheckSum();
    return result;
}

}  // namespace vnt
