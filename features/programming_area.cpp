/*
 * Works out the main window's programming-area boxes from the job block. Whenever a box on either
 * side is clicked, it keeps the area flags in step with the Auto-page steps.
 */
#include "features/programming_area.h"

namespace vnt {

namespace {

constexpr std::uint8_t security_register_count = 3;

std::uint8_t flag(bool on) { return on ? 1 : 0; }

}  // namespace

programming_area_view disp_secReg_flash(wusb_def& job, std::string_view size_text)
{
    programming_area_view view;
    view.flash_text = "A: Flash(" + std::string(size_text) + ")";
    // Area A is forced on and the SPI width reset to 0 on every call, whatever they held.
    job.set_area_flash(1);
    job.set_spi_width(0);

    const bool has_registers = job.has_config() != 0;
    view.editor_enabled = has_registers;
    // Areas B and C start off; a previous chip's choice must not reach a
    // chip without them.
    job.set_area_cfg(0);
    job.set_area_secreg(0);

    const std::uint8_t type = job.chip_type();
    // Any chip type other than SPI NOR or SPI NAND leaves B and C off, though the editor button
    // still follows has_config.
    if (type != chip_spi_nor && type != chip_spi_nand)
        return view;  // B and C unticked, C disabled, lists disabled

    view.status.enabled = has_registers;
    view.spi_lists_enabled = true;
    const bool security = job.secreg_on() == 1;
    job.set_area_secreg(flag(security));
    view.security = {security, security};
    if (security)
        view.security_size_text = "(3x" + std::to_string(job.secreg_size() / security_register_count) + " Bytes)";
    if (has_registers) {
        const bool write_config = job.auto_steps()[step_write_config] == 1;
        job.set_area_cfg(flag(write_config));
        // This overwrites the enabled state set above, so box C is enabled only when the
        // write-config step is ticked.
        view.status = {write_config, write_config};
    }
    return view;
}

check_box_state checkBoxWritConfig_Click(wusb_def& job, bool ticked, bool c_enabled)
{
    job.auto_steps()[step_write_config] = flag(ticked);
    // Ticking always enables the coupled box; unticking keeps its previous enabled state.
    return {ticked, ticked || c_enabled};
}

check_box_state checkBoxSecurityReg_Click(wusb_def& job, bool ticked, bool b_enabled)
{
    job.set_secreg_on(flag(ticked));
    return {ticked, ticked || b_enabled};
}

void flash_area_click(wusb_def& job, bool) { job.set_area_flash(1); }

void status_area_click(wusb_def& job, bool ticked)
{
    if (job.has_config() == 0)
        return;
    job.auto_steps()[step_write_config] = flag(ticked);
    job.set_area_cfg(flag(ticked));
}

void security_area_click(wusb_def& job, bool ticked)
{
    job.set_secreg_on(flag(ticked));
    job.set_area_secreg(flag(ticked));
}

}  // namespace vnt
