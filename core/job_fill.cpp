/*
 * Fills the job block `wusb` from three sources: the header's persistent options, the manufacturer
 * name, and the selected device record. It then zeroes the run counters and resets serial
 * numbering to its defaults. wusb_to_fhead copies seven of the options back, but not the language.
 * The helper order matters: reset_job_state reads chip_size, so copy_device_fields must run before
 * it. clear_image_buffer then sets the image to 0xFF over the chip's extent.
 */
#include "core/job_fill.h"

#include <algorithm>

#include "core/globals.h"

namespace vnt {
namespace {

void copy_persistent_options(const fhead_def& head, std::uint8_t device_type, wusb_def& job)
{
    job.set_offline_start(head.offline_start());
    job.set_clear_buff(head.clear_buff());
    job.set_sound_on(head.sound_on());
    job.set_language(head.language());
    job.set_check_pins(head.check_pins());
    // EEPROMs answer no ID command, so their ID check is always off.
    const bool no_id = device_type == chip_i2c_eeprom || device_type == chip_microwire_eeprom;
    job.set_check_id(no_id ? 0 : head.check_id());
    job.set_id_fail_action(head.id_fail_action());
    job.set_erase_mode(head.erase_mode());
}

void copy_device_fields(const device_def& dev, wusb_def& job)
{
    job.set_start_addr(dev.start_addr());
    job.set_chip_size(dev.chip_size());
    job.set_chip_id(dev.chip_id());
    job.set_chip_type(dev.chip_type());
    job.set_pin_count(dev.pin_count());
    job.set_passthrough_87(dev.passthrough_86());
    job.set_id_cmd(dev.id_cmd());
    job.set_id_cmd_copy(dev.id_cmd());
    job.set_volt(dev.volt());
    job.set_has_config(dev.config_count());
    // Copies the whole cfg_default span, so the job field must be at least as long as the
    // device's.
    std::ranges::copy(dev.cfg_default(), job.cfg_default().begin());
    job.set_passthrough_176(dev.passthrough_93());
    // The device's operation list seeds both the automatic step list and the offline step list.
    std::ranges::copy(dev.operations(), job.auto_steps().begin());
    std::ranges::copy(dev.operations(), job.offline_steps().begin());
    job.set_secreg_on(dev.has_secreg());
    job.set_passthrough_180(dev.passthrough_100());
    job.set_secreg_size(dev.secreg_size());
    // The built-in tables of some makers replace the record's NAND geometry
    // right after the fill.
    if (dev.chip_type() == chip_spi_nand) {
        job.set_nand_page_size(dev.nand_page_size());
        job.set_nand_spare_size(dev.nand_spare_size());
        job.set_nand_block_size(dev.nand_block_size());
    }
}

void reset_job_state(wusb_def& job)
{
    job.set_offline_ate(0);
    job.set_offline_trigger(0);
    job.set_cleared_72(0);
    job.set_flash_sum(0);
    job.set_cleared_164(0);
    job.set_cleared_168(0);
    // The program length starts as the whole chip, taken from the chip_size that
    // copy_device_fields has just set.
    job.set_prog_len(job.chip_size());
}

void reset_serial_number(wusb_def& job)
{
    job.set_sn_enable(0);
    job.set_sn_step(sn_default_step);
    job.set_sn_size(sn_default_size);
    job.set_sn_count(sn_default_count);
    job.set_sn_addr(sn_default_addr);
    // Only the first byte of the serial data is cleared; the remaining bytes keep their previous
    // contents.
    job.sn_data()[0] = 0;
}

}  // namespace

void fhead_devive_manuf_to_wusb()
{
    copy_persistent_options(fhead, devi.chip_type(), wusb);
    // Exactly the field width: a 24-character name arrives without its terminator.
    std::ranges::copy(manuf.name(), wusb.manuf_name().begin());
    std::ranges::copy(devi.name().first(wusb_def::name_width), wusb.device_name().begin());
    copy_device_fields(devi, wusb);
    reset_job_state(wusb);
    reset_serial_number(wusb);
    sync_job_language();
}

void wusb_to_fhead()
{
    fhead.set_offline_start(wusb.offline_start());
    fhead.set_clear_buff(wusb.clear_buff());
    fhead.set_sound_on(wusb.sound_on());
    fhead.set_check_pins(wusb.check_pins());
    fhead.set_check_id(wusb.check_id());
    fhead.set_id_fail_action(wusb.id_fail_action());
    fhead.set_erase_mode(wusb.erase_mode());
}

std::size_t clear_image_buffer(const wusb_def& job, std::span<std::uint8_t> image)
{
    // The sum is 64-bit so that chip size plus security-register size cannot wrap; for example
    // 0xFFFFFFFF + 0x100 stays exact until it is compared with image.size().
    std::uint64_t length = job.chip_size();
    if (job.clear_buff() == 1 && job.secreg_on() == 1) {
        length += job.secreg_size();
    }
    // For example, an 8 MiB chip with a 16 MiB image clears 8 MiB, while a 32 MiB chip clears only
    // the 16 MiB the image has.
    const auto cleared = static_cast<std::size_t>(std::min<std::uint64_t>(length, image.size()));
    std::ranges::fill(image.first(cleared), std::uint8_t{0xFF});
    return cleared;
}

// Works on the global job block and the global image buffer.
std::size_t clear_image_buffer() { return clear_image_buffer(wusb, UserBuff); }

}  // namespace vnt
