/*
 * Answers the detection dialog's opening status, reads the ID of the chip in the socket, and looks
 * that ID up in the loaded device database. devect_device checks the connection, runs the
 * programmer preparation, retries opening the chip while the programmer refuses, then reads the ID
 * and passes it to devices_with_id. Every exchange with the programmer holds the link lock only
 * for that exchange. The pauses between steps go through the caller's engine_clock, so the caller
 * decides how waiting is done.
 */
#include "engine/chip_detect.h"

#include <algorithm>

#include "core/byte_text.h"
#include "core/chip_id.h"
#include "core/database.h"
#include "core/globals.h"
#include "engine/engine_state.h"
#include "engine/prepare.h"
#include "engine/texts.h"
#include "link/cusb.h"
#include "link/link_lock.h"

namespace vnt {

namespace {

constexpr std::uint32_t settle_before_open_ms = 200;
// Each refused opening takes the reply pause of the link (200 ms): about
// five seconds for a busy programmer to become ready.
constexpr std::uint32_t open_attempts = 25;

bool is_spi_chip(std::uint8_t type) { return type == chip_spi_nor || type == chip_spi_nand; }

std::string record_name(const device_def& record) { return field_text(record.name()); }

}  // namespace

detect_opening devect_device_opening()
{
    // A missing programmer keeps the detect button enabled; only the EEPROM and MCU families below
    // turn it off.
    if (UsbConnectStatus != 1)
        return {std::string(pick(txt::detect_not_connected)), true};
    const std::uint8_t type = wusb.chip_type();
    if (type == chip_i2c_eeprom || type == chip_microwire_eeprom || type == chip_mcu)
        return {std::string(pick(txt::detect_select_spi)), false};
    link_guard guard = lock_link();
    // A nonzero status read is treated the same as no programmer at all.
    if (cusb.ReadStatus() != 0)
        return {std::string(pick(txt::detect_not_connected)), true};
    return {std::string(pick(txt::detect_connected)), true};
}

std::vector<detected_device> devices_with_id(std::uint32_t id, std::uint8_t read_as)
{
    std::vector<detected_device> found;
    const std::uint64_t end = device_file_length();
    std::uint64_t offset = fhead.device_table();
    // Records sit at a fixed stride from the table offset; the loop stops early when a record
    // would run past the loaded file, so a header count larger than the file yields fewer results,
    // not a read past the end.
    for (std::uint32_t i = 0; i < fhead.device_count(); ++i, offset += device_def::record_size) {
        if (offset + device_def::record_size > end)
            break;
        device_def record;
        record.assign(std::span(device_buff).subspan(static_cast<std::size_t>(offset), device_def::record_size));
        const bool same_family = record.chip_type() == read_as;
        // An exact ID match counts for either SPI family; the looser chip_id_matches test applies
        // only to records of the family that read the ID.
        if (is_spi_chip(record.chip_type()) &&
            (record.chip_id() == id || (same_family && chip_id_matches(read_as, record.chip_id(), id))))
            found.push_back({static_cast<std::uint32_t>(offset), record_name(record)});
    }
    return found;
}

detect_result devect_device(engine_clock& clock)
{
    detect_result out;
    const auto not_connected = [&] {
        out.status.emplace_back(pick(txt::detect_not_connected));
        return out;
    };
    if (UsbConnectStatus != 1)
        return not_connected();
    {
        link_guard guard = lock_link();
        if (cusb.ReadStatus() != 0)
            return not_connected();
    }
    // A failed preparation posts its own message, so the result carries no status line.
    if (check_app_work_download() != 0)
        return out;
    clock.pause_ms(settle_before_open_ms);
    // The programmer refuses to open the chip while it is still busy; a
    // transfer failure means the link is gone, and a programmer that keeps
    // refusing cannot read the ID at all.
    for (std::uint32_t attempt = 1;; ++attempt) {
        std::uint32_t result = 0;
        {
            link_guard guard = lock_link();
            result = cusb.ObjInit();
        }
        if (result == 0)
            break;
        // Result 3 is a refusal worth retrying; any other failure, or a connection dropped
        // meanwhile, ends as not connected.
        if (result != 3 || UsbConnectStatus != 1)
            return not_connected();
        // After the 25th refusal the result gets the ID error line and no ID.
        if (attempt == open_attempts) {
            out.status.emplace_back(pick(txt::detect_id_error));
            return out;
        }
        clock.idle();
    }
    std::uint32_t id = 0;
    {
        link_guard guard = lock_link();
        // The 0x90 read is tried only when the 0x9F read fails; the error line appears only when
        // both fail, yet the reply ID is still taken and the chip closed.
        if (cusb.ObjReadID_9F() != 0 && cusb.ObjReadID_90() != 0)
            out.status.emplace_back(pick(txt::detect_id_error));
        id = reply_chip_id();
        cusb.ObjUnInit();
    }
    out.id = id;
    // A no-chip ID still goes through the database lookup, so the list may hold entries alongside
    // the error line.
    if (id == no_chip_id)
        out.status.emplace_back(pick(txt::detect_id_error));
    out.devices = devices_with_id(id, wusb.chip_type());
    return out;
}

}  // namespace vnt
