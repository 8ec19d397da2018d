// The automatic sequence: pin and ID checks, then erase, blank check,
// program, verify and register writing as the job's step flags say, all in
// one opening of the chip.
#include "core/globals.h"
#include "engine/engine_messages.h"
#include "engine/engine_state.h"
#include "engine/image_bounds.h"
#include "engine/usb_send.h"

namespace vnt {

// Sets the progress value before checking the flag, so progress moves on even for a skipped step.
// A nonzero result from the operation logs the step's failure text and is returned unchanged; 0
// means success or skipped.
std::int32_t usb_send::auto_step(std::size_t step, std::uint32_t progress, std::int32_t (usb_send::*operation)(),
                                 const bi_text& ok, const bi_text& fail)
{
    usb_progress_value = progress;
    if (wusb.auto_steps()[step] != 1)
        return 0;
    if (const auto r = (this->*operation)()) {
        func_msg_add(fail, 1);
        return r;
    }
    func_msg_add(ok, 0);
    return 0;
}

std::int32_t usb_send::auto_write_config()
{
    // Writes the registers and then verifies them; a failure in either step logs its own text and
    // stops the sequence.
    usb_progress_value = 95;
    if (wusb.auto_steps()[step_write_config] != 1)
        return 0;
    if (const auto r = usb_manual_obj_write_config()) {
        func_msg_add(txt::write_config_fail, 1);
        return r;
    }
    if (const auto r = usb_manual_obj_verify_config()) {
        func_msg_add(txt::config_verify_fail, 1);
        return r;
    }
    func_msg_add(txt::write_config_ok, 0);
    return 0;
}

std::int32_t usb_send::usb_auto_obj_program()
{
    func_msg_start(txt::auto_start, 0);
    usb_progress_value = 1;
    // A failed connection check returns before any failure line is logged.
    if (const auto r = usb_check_connent())
        return static_cast<std::int32_t>(r);
    // The run ends on a failure line whatever stops it; a step's own
    // failure line says which step.
    const auto run_failure = [](std::int32_t result) {
        func_msg_add(txt::program_fail, 1);
        return result;
    };
    // Result 4 means the job image does not fit the buffer; the chip is not open yet.
    if (!image_fits_buffer(wusb))
        return run_failure(4);

    const std::uint8_t type = wusb.chip_type();
    if (wusb.check_pins() == 1)
        if (const auto r = pin_contact_check())
            return r;
    // Result 3 means the chip could not be opened.
    if (!open_chip())
        return run_failure(3);
    // Both EEPROM kinds go on without an ID read.
    if (type != chip_i2c_eeprom && type != chip_microwire_eeprom)
        if (const auto r = usb_Read_ID_Handler())
            return static_cast<std::int32_t>(r);

    // Decides which range the write-protect check must cover: the whole chip when erasing, only
    // the image when just programming, and nothing otherwise. This happens before any step changes
    // the chip.
    const bool erases = type != chip_i2c_eeprom && wusb.auto_steps()[step_erase] == 1;
    const auto writes = erases                                 ? chip_writes::whole_chip
                        : wusb.auto_steps()[step_program] == 1 ? chip_writes::image
                                                               : chip_writes::nothing;
    if (write_protect_stops(written_range(writes))) {
        close_chip();
        return run_failure(4);
    }

    // Cleared on each run and set only after the erase step succeeds with its flag on, so a value
    // from an earlier run is never carried over.
    erased_in_sequence_ = false;
    if (type != chip_i2c_eeprom) {
        if (const auto r = auto_step(step_erase, 15, &usb_send::usb_manual_obj_erase, txt::erase_ok, txt::erase_fail))
            return r;
        erased_in_sequence_ = wusb.auto_steps()[step_erase] == 1;
    }
    if (const auto r = auto_step(step_blank, 30, &usb_send::usb_manual_obj_blank, txt::blank_ok, txt::blank_fail))
        return r;
    if (const auto r =
            auto_step(step_program, 40, &usb_send::usb_manual_obj_program, txt::program_ok, txt::program_fail))
        return r;
    if (const auto r = auto_step(step_verify, 70, &usb_send::usb_manual_obj_verify, txt::verify_ok, txt::verify_fail))
        return r;
    if (const auto r = auto_write_config())
        return r;

    // Cleared only on this success path; every earlier return leaves the flag as it was.
    autoProgramFlag = 0;
    usb_progress_value = 100;
    // A failed close turns a completed run into result 5.
    return close_chip() ? 0 : run_failure(5);
}

}  // namespace vnt
