// The chip ID check before operations, the pin contact test with the
// operator's answer to missing contacts, and the unique ID read. Inside the
// automatic sequence the chip is already open, so these neither open nor
// close it.
#include <algorithm>

#include "core/chip_id.h"
#include "core/globals.h"
#include "core/socket_pins.h"
#include "engine/engine_messages.h"
#include "engine/engine_state.h"
#include "engine/usb_send.h"
#include "link/cusb.h"
#include "link/link_failure.h"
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

std::int32_t usb_send::pin_contact_check()
{
    const std::uint8_t type = wusb.chip_type();
    for (;;) {
        // A pin test that failed found no pin making contact.
        const std::uint8_t map = usb_check_pins() == 0 ? last_pin_map.load() : 0;
        if (pins_make_contact(type, map))
            return 0;
        // An EEPROM has no ID to tell an empty socket from a chip: here the
        // ground pin alone answering is the end of it.
        if (is_eeprom(type) && map == empty_socket_map(type)) {
            func_msg_add(txt::pins_fail, 1);
            func_msg_add(txt::no_chip, 1);
            return 1;
        }
        // Whatever the pin test ran into, the operator has now dealt with it;
        // it is no cause of a later failure.
        switch (desk_.ask_pins({map, type, wusb.pin_count()})) {
        case pins_answer::retest: forget_link_failure(); continue;
        case pins_answer::ignore:
            forget_link_failure();
            func_msg_add(txt::pins_fail_skip, 1);
            return 0;
        case pins_answer::cancel: break;
        }
        func_msg_add(txt::pins_fail, 1);
        return 1;
    }
}

std::int32_t usb_send::eeprom_presence_check()
{
    if (!is_eeprom(wusb.chip_type()) || wusb.check_pins() != 1)
        return 0;
    return pin_contact_check();
}

std::uint32_t usb_send::usb_read_uid()
{
    if (is_eeprom(wusb.chip_type()))
        return 0;
    link_guard guard = lock_link();
    if (!in_sequence() && cusb.ObjInit() != 0)
        return 1;
    const bool reads_uid = wusb.uid_enabled() == 1;
    if (reads_uid && cusb.ObjReadUID_4B() != 0)
        return 2;
    const auto uid = std::span<const std::uint8_t>(inBuff64).subspan(32, wusb_def::uid_bytes_size);
    // An empty socket answers with one value throughout, as an empty bus reads.
    const bool no_chip = reads_uid && (std::ranges::all_of(uid, [](std::uint8_t b) { return b == 0xFF; }) ||
                                       std::ranges::all_of(uid, [](std::uint8_t b) { return b == 0x00; }));
    if (!no_chip)
        std::ranges::copy(uid, wusb.uid_bytes().begin());
    if (!in_sequence() && cusb.ObjUnInit() != 0)
        return 3;
    guard.unlock();
    if (!no_chip)
        return 0;
    func_msg_start(txt::no_chip, 1);
    return 2;
}

}  // namespace vnt
