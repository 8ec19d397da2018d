// The chip ID check before operations, the pin contact test and the unique
// ID read. Inside the automatic sequence the chip is already open, so these
// neither open nor close it.
#include <algorithm>

#include "core/chip_id.h"
#include "core/globals.h"
#include "engine/engine_messages.h"
#include "engine/engine_state.h"
#include "engine/usb_send.h"
#include "link/cusb.h"
#include "link/link_lock.h"

namespace vnt {

namespace {

constexpr std::uint8_t jedec_id_command = 0x9F;

bool is_eeprom(std::uint8_t type) { return type == chip_i2c_eeprom || type == chip_microwire_eeprom; }

}  // namespace

std::uint32_t usb_send::usb_check_id(std::uint32_t* id)
{
    if (is_eeprom(wusb.chip_type()))
        return 0;
    link_guard guard = lock_link();
    if (!in_sequence() && cusb.ObjInit() != 0)
        return 1;
    if (wusb.check_id() == 1) {
        const auto result = wusb.id_cmd() == jedec_id_command ? cusb.ObjReadID_9F() : cusb.ObjReadID_90();
        if (result != 0)
            return 2;
    }
    *id = reply_chip_id();
    last_read_chip_id = *id;
    if (!in_sequence() && cusb.ObjUnInit() != 0)
        return 3;
    return 0;
}

std::uint32_t usb_send::usb_Read_ID_Handler()
{
    if (wusb.check_id() != 1)
        return 0;
    std::uint32_t id = 0;
    if (usb_check_id(&id) != 0 || id == no_chip_id) {
        func_msg_add(txt::read_id_fail, 1);
        return 2;
    }
    const std::uint32_t database_id = devi.chip_id();
    if (chip_id_matches(wusb.chip_type(), database_id, id))
        return 0;
    switch (wusb.id_fail_action()) {
    case 1: func_msg_add(txt::read_id_fail, 1); return 2;
    case 2: func_msg_add(txt::read_id_skip, 1); return 0;
    default: break;
    }
    switch (desk_.ask_id_mismatch({id, database_id, database_id == 0})) {
    case id_answer::skip: return 0;
    case id_answer::save: desk_.store_read_id(id); return 0;
    case id_answer::end: break;
    }
    func_msg_add(txt::read_id_fail, 1);
    return 2;
}

std::uint32_t usb_send::usb_check_pins()
{
    link_guard guard = lock_link();
    if (!in_sequence() && cusb.ObjInit() != 0)
        return 1;
    if (wusb.check_pins() == 1) {
        if (cusb.ObjReadPin() != 0) {
            last_pin_map = 0;
            return 2;
        }
        last_pin_map = inBuff64[32];
    }
    if (!in_sequence() && cusb.ObjUnInit() != 0)
        return 3;
    return 0;
}

std::uint32_t usb_send::usb_read_uid()
{
    if (is_eeprom(wusb.chip_type()))
        return 0;
    link_guard guard = lock_link();
    if (!in_sequence() && cusb.ObjInit() != 0)
        return 1;
    if (wusb.uid_enabled() == 1 && cusb.ObjReadUID_4B() != 0)
        return 2;
    std::copy_n(&inBuff64[32], wusb_def::uid_bytes_size, wusb.uid_bytes().begin());
    if (!in_sequence() && cusb.ObjUnInit() != 0)
        return 3;
    return 0;
}

}  // namespace vnt
