// Before anything erases or programs an SPI NOR chip: are the blocks it
// writes protected by the chip's status registers? A protected chip would
// take the commands and change nothing, so the operation stops with the
// reason, or, when the operator chooses, the protection is cleared for this
// one run (the job block's register values stay the operator's).
#include <cstdio>

#include "core/globals.h"
#include "engine/engine_messages.h"
#include "engine/usb_send.h"
#include "link/cusb.h"
#include "link/link_lock.h"

namespace vnt {

namespace {

// Only an SPI NOR job with configuration registers whose layout has protection bits gets a layout.
// A null result lets write_protect_stops() pass without touching the chip.
const protect_layout* chip_protection()
{
    if (wusb.chip_type() != chip_spi_nor || wusb.has_config() == 0)
        return nullptr;
    const auto* layout = protect_layout_of(devi);
    return layout != nullptr && layout->has_protection() ? layout : nullptr;
}

std::string hex_values(const register_values& values)
{
    char text[16];
    // Three bytes print as eight characters plus the terminator, well within the 16-byte buffer.
    std::snprintf(text, sizeof text, "%02X,%02X,%02X", values[0], values[1], values[2]);
    return text;
}

void post_failure(const bi_text& lead, const std::string& detail, const bi_text& tail)
{
    func_msg_add_lines(std::string(pick(lead)) + detail + std::string(pick(tail)), 1);
}

}  // namespace

address_range usb_send::written_range(chip_writes writes)
{
    switch (writes) {
    case chip_writes::whole_chip: return {0, wusb.chip_size()};
    case chip_writes::image: return {0, smart_length()};
    case chip_writes::nothing: break;
    }
    // chip_writes::nothing yields an empty range, which write_protect_stops() lets through without
    // reading registers.
    return {};
}

std::optional<register_values> usb_send::read_chip_registers()
{
    link_guard guard = lock_link();
    if (cusb.ObjReadCfg() != 0)
        return std::nullopt;
    // The register values come from bytes 32-34 of the reply buffer, and only after ObjReadCfg()
    // returned 0.
    return register_values{inBuff64[32], inBuff64[33], inBuff64[34]};
}

bool usb_send::write_protect_stops(const address_range& written)
{
    const auto* layout = chip_protection();
    if (layout == nullptr || written.empty())
        return false;
    const auto found = read_chip_registers();
    // Registers that cannot be read stop the operation, since the protection state is then
    // unknown.
    if (!found) {
        func_msg_add(txt::read_config_fail, 1);
        return true;
    }
    const std::uint32_t size = wusb.chip_size();
    if (!protected_range(*layout, *found, size).overlaps(written))
        return false;
    const bool chinese = job_language() != 0;
    const std::string bits = set_protect_bits(*layout, *found);
    const std::string words = protection_words(*layout, *found, size, chinese);
    func_msg_add_lines(std::string(pick(txt::write_protected)) + bits + " (" + words + ")", 1);
    // A permanent lock or a lock until power-off cannot be cleared by writing, so the operation
    // stops without asking the operator.
    switch (lock_of(*layout, *found)) {
    case register_lock::permanent:
        post_failure(txt::locked_for_good, set_lock_bits(*layout, *found), txt::cannot_unprotect);
        return true;
    case register_lock::power_off:
        post_failure(txt::locked_until_power_off, set_lock_bits(*layout, *found), txt::cannot_unprotect);
        return true;
    case register_lock::wp_pin:
    case register_lock::none: break;
    }
    if (!desk_.ask_unprotect({bits, words})) {
        func_msg_add_lines(pick(txt::how_to_unprotect), 1);
        return true;
    }
    const register_values cleared = unprotected_values(*layout, *found);
    std::uint32_t written_result = 0;
    {
        link_guard guard = lock_link();
        written_result = cusb.ObjWritCfg(cleared);
    }
    // The registers are read back only when the write succeeded; a failed write and a failed
    // read-back post the same reason.
    const auto now = written_result == 0 ? read_chip_registers() : std::nullopt;
    if (!now) {
        func_msg_add(txt::write_config_fail, 1);
        return true;
    }
    // The check uses the values read back, not the cleared ones, so a WP pin lock or a chip that
    // ignored the write still stops the operation.
    if (protected_range(*layout, *now, size).overlaps(written)) {
        if (lock_of(*layout, *now) == register_lock::wp_pin)
            post_failure(txt::locked_by_wp_pin, set_lock_bits(*layout, *now), txt::hold_wp_high);
        else
            func_msg_add_lines(std::string(pick(txt::protection_kept)) + set_protect_bits(*layout, *now), 1);
        return true;
    }
    func_msg_add_lines(std::string(pick(txt::unprotected_for_run)) + hex_values(*now), 0);
    return false;
}

}  // namespace vnt
