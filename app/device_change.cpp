#include "app/device_change.h"

#include <algorithm>

#include "app/image_origin.h"
#include "app/setting_page.h"
#include "core/app_dir.h"
#include "core/byte_text.h"
#include "core/database.h"
#include "core/device_record_check.h"
#include "core/device_text.h"
#include "core/file_save/hidden_save_file.h"
#include "core/globals.h"
#include "core/huge_pages.h"
#include "core/job_fill.h"
#include "core/load_messages.h"
#include "engine/engine_state.h"
#include "engine/verify_extent.h"
#include "features/config_names.h"
#include "features/config_section.h"
#include "features/nand_tables.h"
#include "files/image_rules.h"
#include "files/project_file.h"

namespace vnt::app {

namespace {

chip_panel chip_panel_texts()
{
    return {
        field_text(manuf.name()), ret_Type_name(devi), ret_Type_packing(devi), ret_flash_size(devi.chip_size()), {}};
}

// Stops a change at a data file that did not load: its message in the
// header's language replaces the log.
device_view stopped(device_view view, const bi_text& message, std::optional<std::filesystem::path> file)
{
    view.applied = false;
    view.log = {{log_colour::ng, std::string(message.text(fhead.language() != 0))}};
    view.failed_file = file.value_or(std::filesystem::path{});
    return view;
}

std::optional<std::filesystem::path> app_file() { return companion_file_path(core_folder, devi.app_file()); }
std::optional<std::filesystem::path> config_file() { return companion_file_path(config_folder, devi.config_file()); }

// The configuration file when the chip has registers; the register values
// then start at the device defaults.
bool load_config_defaults()
{
    if (devi.config_count() == 0)
        return true;
    if (LoadConfigFile() == 0)
        return false;
    std::ranges::copy(devi.cfg_default(), wusb.cfg_bytes().begin());
    return true;
}

// The controls that depend on the chip family, and the Auto items.
void family_controls(device_view& view, item_source source)
{
    view.nand_options = wusb.chip_type() == chip_spi_nand;
    view.availability = proItemDisp_init(wusb, devi, source);
    view.i2c_layout = wusb.chip_type() == chip_i2c_eeprom;
}

// The job block for the current records, with the availability rules of the chip.
void fill_job(device_view& view)
{
    fhead_devive_manuf_to_wusb();
    MXIC_Nand_To_Workdata(wusb);
    family_controls(view, item_source::device_defaults);
}

// The image buffer of a new chip: blank, the security-register area as the
// clear-buffer option says. Verify compares whole transfer blocks, so the
// bytes after a small chip up to the end of its last block are blank too;
// otherwise they would hold whatever an earlier chip left there. A blank
// buffer holds no file: a Verify compares the whole chip.
void clear_chip_image()
{
    set_verify_extent(std::nullopt);
    note_buffer_blanked();
    const std::size_t cleared = clear_image_buffer();
    const std::uint64_t chip = wusb.chip_size();
    const std::uint64_t kept = wusb.secreg_on() == 1 ? chip + wusb.secreg_size() : chip;
    const std::uint64_t block_end = (chip + block_size - 1) / block_size * block_size;
    const auto from = static_cast<std::size_t>(std::max<std::uint64_t>(cleared, kept));
    const auto to = static_cast<std::size_t>(std::min<std::uint64_t>(block_end, UserBuff.size()));
    if (from < to)
        std::fill(UserBuff.begin() + static_cast<std::ptrdiff_t>(from),
                  UserBuff.begin() + static_cast<std::ptrdiff_t>(to), std::uint8_t{0xFF});
}

// The SPI settings follow the chip last: the I/O list depends on the
// quad-enable bit the register descriptions found.
void settle_spi(device_view& view)
{
    view.spi_io_items = SPI_Qund_Dual_Select(wusb);
    normalise_spi_clock(wusb);
    view.applied = true;
}

// What every change of the chip shows, in this order: the job goes to the
// programmer again, the chip lines, the programming area, the voltage, the
// buffer checksum, the register descriptions and last the SPI settings.
void refresh(device_view& view)
{
    Usb_devChangeDownLoadFalg = 1;
    const log_lines summary = device_summary();
    view.log.insert(view.log.end(), summary.begin(), summary.end());
    view.area = disp_secReg_flash(wusb, ret_flash_size(devi.chip_size()));
    view.panel.work_volt = disp_WorkVolt(wusb);
    view.buffer_sum_text = userDataCheckSum();
    const log_lines warnings = verify_current_config_byte_long(config_text(), devi, wusb);
    view.log.insert(view.log.end(), warnings.begin(), warnings.end());
    config_descriptions names;
    Set_Config_Load(config_text(), devi, wusb, names);
    settle_spi(view);
}

// A record whose sizes cannot describe a chip is refused before anything changes.
std::optional<device_view> refused_record(const device_def& record)
{
    const auto problem = device_record_problem(record);
    if (!problem)
        return std::nullopt;
    device_view view;
    view.log = {{log_colour::ng, problem->text(fhead.language() != 0)}};
    return view;
}

void make_current(const device_entry& entry)
{
    fhead.set_sel_manuf_index(entry.manuf_index);
    fhead.set_sel_device_index(entry.device_index);
    fhead.set_sel_manuf_offset(entry.manuf_offset);
    fhead.set_sel_device_offset(entry.device_offset);
    std::ranges::copy(fhead.bytes(), device_buff.begin());
    manuf.assign(std::span(device_buff).subspan(entry.manuf_offset, manuf_def::record_size));
    devi = entry.record;
}

}  // namespace

startup_view start_up()
{
    startup_view start;
    fhead.clear();
    // The chip's part of the image buffer is filled below and on every change
    // of chip: on huge pages a first write faults once per 2 MiB, not per 4 KiB.
    prefer_huge_pages(UserBuff);
    clear_device_buffer();
    // A save of the database that a crash cut short may have left its new content.
    remove_stray_save_files(app_file_path(device_file_relative).parent_path());
    if (LoadDeviceFile() == 0) {
        // The language is kept in the database, so it is not known yet.
        start.device.log = {{log_colour::ng, std::string(device_file_load_error.en)},
                            {log_colour::ng, std::string(device_file_load_error.zh)}};
        start.device.failed_file = app_file_path(device_file_relative);
        return start;
    }
    start.database_loaded = true;
    // The remembered selection is refused like a chosen one.
    if (auto refused = refused_record(devi)) {
        start.device = std::move(*refused);
        return start;
    }
    device_view& view = start.device;
    view.panel = chip_panel_texts();
    if (LoadAppFile() == 0)
        return {true, stopped(std::move(view), app_file_load_error, app_file())};
    if (LoadMainCoreFile() == 0)
        return {true, stopped(std::move(view), main_core_load_error, app_file_path(main_core_relative))};
    if (!load_config_defaults())
        return {true, stopped(std::move(view), config_file_load_error, config_file())};
    fill_job(view);
    clear_chip_image();
    refresh(view);
    FuncEnable = 0;
    return start;
}

device_view choose_device(const device_entry& entry)
{
    if (auto refused = refused_record(entry.record))
        return std::move(*refused);
    device_view view;
    make_current(entry);
    view.panel = chip_panel_texts();
    // Without its firmware file the chip can still be chosen; the operation
    // reports the missing firmware when it needs it.
    if (LoadAppFile() == 0)
        view.log.push_back({log_colour::ng, std::string(app_file_load_error.text(fhead.language() != 0))});
    if (!load_config_defaults())
        return stopped(std::move(view), config_file_load_error, config_file());
    fill_job(view);
    clear_chip_image();
    refresh(view);
    return view;
}

device_view keep_device()
{
    device_view view;
    view.panel = chip_panel_texts();
    refresh(view);
    return view;
}

project_view open_project_file(const std::filesystem::path& path)
{
    project_view project;
    project_open_result opened = open_project(path);
    project.loaded = opened.loaded;
    if (opened.loaded) {
        set_verify_extent(std::nullopt);  // a project's image is the whole chip
        note_file_loaded(opened.data_file, opened.file_sum_text);
    }
    device_view& view = project.device;
    if (!opened.loaded || !opened.companions_loaded) {
        view.log = std::move(opened.log);
        return project;
    }
    // Opening the project already refreshed the programming area, the
    // checksums and the register descriptions.
    view.log = device_summary();
    view.log.insert(view.log.end(), opened.log.begin(), opened.log.end());
    view.panel = chip_panel_texts();
    view.panel.work_volt = disp_WorkVolt(wusb);
    family_controls(view, item_source::loaded_job);
    view.area = opened.area;
    view.buffer_sum_text = opened.buffer_sum_text;
    Usb_devChangeDownLoadFalg = 1;
    settle_spi(view);
    return project;
}

}  // namespace vnt::app
