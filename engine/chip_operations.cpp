// Erase, blank check, program, verify, read and the register operations,
// each run on its own (with start message, connection and ID check, opening
// and closing of the chip) or as a step of the automatic sequence.
#include <algorithm>
#include <cstring>

#include "core/globals.h"
#include "core/hex_text.h"
#include "engine/engine_messages.h"
#include "engine/engine_state.h"
#include "engine/image_bounds.h"
#include "engine/usb_send.h"
#include "link/cusb.h"
#include "link/link_lock.h"

namespace vnt {

namespace {

constexpr std::uint32_t block = static_cast<std::uint32_t>(block_size);

std::uint32_t at_least_one(std::uint32_t v) { return v == 0 ? 1 : v; }

// The number of register bytes the programmer reports: 1, 2, or 3 for 3 and more.
std::size_t config_bytes_used() { return std::min<std::size_t>(wusb.has_config(), 3); }

}  // namespace

std::uint32_t usb_send::smart_length()
{
    if (wusb.prog_len() == 0)
        wusb.set_prog_len(wusb.chip_size());
    return std::min(wusb.chip_size(), wusb.prog_len());
}

bool usb_send::close_chip()
{
    link_guard guard = lock_link();
    return cusb.ObjUnInit() == 0;
}

std::uint32_t usb_send::wait_late_reply(late_reply_partner partner, std::uint32_t timeout_ms)
{
    // The wait is cut into slices so that stopping the engine never waits
    // for a long erase; a slice without reply just waits on.
    constexpr std::uint32_t slice_ms = 250;
    std::uint32_t waited = 0;
    for (;;) {
        const std::uint32_t part = std::min(slice_ms, timeout_ms - waited);
        std::uint32_t result = 0;
        {
            link_guard guard = lock_link();
            result = (cusb.*partner)(part);
        }
        waited += part;
        if (result != 1 || waited >= timeout_ms || stopping_)
            return result;
    }
}

std::int32_t usb_send::begin_single(const bi_text& start, bool with_progress)
{
    if (with_progress)
        usb_progress_value = 5;
    func_msg_start(start, 0);
    if (const auto r = usb_check_connent())
        return static_cast<std::int32_t>(r);
    if (const auto r = usb_Read_ID_Handler())
        return static_cast<std::int32_t>(r);
    if (!image_fits_buffer(wusb))
        return 4;
    link_guard guard = lock_link();
    return cusb.ObjInit() == 0 ? 0 : 3;
}

std::int32_t usb_send::reopen_chip(std::int32_t failure)
{
    if (in_sequence())
        return 0;
    link_guard guard = lock_link();
    return cusb.ObjInit() == 0 ? 0 : failure;
}

std::int32_t usb_send::close_single(std::int32_t failure)
{
    if (in_sequence())
        return 0;
    return close_chip() ? 0 : failure;
}

std::int32_t usb_send::finish_single(const bi_text& ok, std::uint32_t progress)
{
    if (in_sequence())
        return 0;
    if (progress != 0)
        usb_progress_value = progress;
    func_msg_add(ok, 0);
    return close_chip() ? 0 : 5;
}

std::int32_t usb_send::body_failure(const bi_text& fail)
{
    close_chip();
    if (!in_sequence())
        func_msg_add(fail, 1);
    return 4;
}

// ---- erase and blank check ----

std::int32_t usb_send::usb_manual_obj_erase()
{
    if (!in_sequence())
        if (const auto r = begin_single(txt::erase_start, true))
            return r;
    const bool full = wusb.erase_mode() == 1;
    std::uint32_t result = 0;
    {
        link_guard guard = lock_link();
        result = full ? cusb.ObjErase() : cusb.ObjEraseSmart();
    }
    if (result != 0)
        result = wait_late_reply(full ? &cusb_def::ObjEraseWaitRet : &cusb_def::ObjEraseSmartRet,
                                 get_type_chip_erase_time());
    if (result != 0)
        return body_failure(txt::erase_fail);
    return finish_single(txt::erase_ok, 98);
}

std::int32_t usb_send::usb_manual_obj_blank()
{
    if (!in_sequence())
        if (const auto r = begin_single(txt::blank_start, true))
            return r;
    std::uint32_t result = 0;
    std::uint8_t not_blank = 0;
    std::uint32_t address = 0;
    std::uint8_t value = 0;
    {
        link_guard guard = lock_link();
        result = cusb.ObjBlank();
        if (result == 0) {
            not_blank = inBuff64[37];
            address = load_le32(&inBuff64[32]);
            value = inBuff64[39];
        }
    }
    if (result == 0 && not_blank != 0) {
        close_chip();
        func_msg_add(txt::blank_fail, 1);
        const std::string line = std::string(pick(txt::blank_addr)) + decToHex(address) +
                                 std::string(pick(txt::blank_value)) + decTo2Hex(value);
        func_msg_add(line, 1);
        return 4;
    }
    if (result != 0 && wait_late_reply(&cusb_def::ObjBlankRet, get_type_chip_blank_time()) != 0)
        return body_failure(txt::blank_fail);
    return finish_single(txt::blank_ok, 98);
}

// ---- program, verify, read ----

std::uint32_t usb_send::rescue_late_i2c(std::uint32_t result, late_reply_partner partner)
{
    if (result == 3 && wusb.chip_type() == chip_i2c_eeprom)
        return (cusb.*partner)(get_AT24_chip_Program_time());
    return result;
}

std::int32_t usb_send::usb_manual_obj_program()
{
    if (!in_sequence())
        if (const auto r = begin_single(txt::program_start, true))
            return r;
    const std::uint32_t length = smart_length();
    for (std::uint32_t b = 0; b < length; b += block) {
        std::uint32_t result = 0;
        {
            link_guard guard = lock_link();
            copy_image_block(b, outBuff32k);
            result = rescue_late_i2c(cusb.ObjWrit(b, b + block, length, length), &cusb_def::ObjWritRet);
        }
        if (result != 0)
            return body_failure(txt::program_fail);
        if (in_sequence())
            usb_progress_value = 40 + std::min(b + block, length) / at_least_one(length / 30);
        else
            usb_progress_value = b / at_least_one(wusb.chip_size() / 100);
        if (stopping_)
            return body_failure(txt::program_fail);
    }
    if (const auto r = finish_single(txt::program_ok, 98))
        return r;
    return wusb.secreg_on() == 1 ? program_secreg_tail() : 0;
}

std::int32_t usb_send::usb_manual_obj_verify()
{
    if (!in_sequence())
        if (const auto r = begin_single(txt::verify_start, true))
            return r;
    const std::uint32_t length = smart_length();
    for (std::uint32_t b = 0; b < length; b += block) {
        std::uint32_t result = 0;
        std::optional<std::uint32_t> difference;
        std::uint8_t image_byte = 0, chip_byte = 0;
        {
            link_guard guard = lock_link();
            result = rescue_late_i2c(cusb.ObjRead(b, b + block, length), &cusb_def::ObjReadRet);
            if (result == 0) {
                difference = first_image_difference(b, std::span(inBuff32k).first(block));
                if (difference) {
                    image_byte = UserBuff[*difference];
                    chip_byte = inBuff32k[*difference - b];
                }
            }
        }
        if (result != 0)
            return body_failure(txt::verify_fail);
        if (difference) {
            close_chip();
            if (!in_sequence()) {
                func_msg_add(txt::verify_fail, 1);
                func_msg_add("A:" + decToHex(*difference) + " B:" + decTo2Hex(image_byte) + " S:" + decTo2Hex(chip_byte),
                             1);
            }
            return static_cast<std::int32_t>(*difference + 1);
        }
        if (in_sequence())
            usb_progress_value = 70 + std::min(b + block, length) / at_least_one(length / 20);
        else
            usb_progress_value = b / at_least_one(wusb.chip_size() / 100);
        if (stopping_)
            return body_failure(txt::verify_fail);
    }
    if (const auto r = finish_single(txt::verify_ok, 98))
        return r;
    return wusb.secreg_on() == 1 ? verify_secreg_tail() : 0;
}

std::int32_t usb_send::usb_manual_obj_read_data()
{
    if (!in_sequence())
        if (const auto r = begin_single(txt::read_start, true))
            return r;
    const std::uint32_t size = wusb.chip_size();
    for (std::uint32_t b = 0; b < size; b += block) {
        std::uint32_t result = 0;
        {
            link_guard guard = lock_link();
            result = rescue_late_i2c(cusb.ObjRead(b, b + block, size), &cusb_def::ObjReadRet);
            if (result == 0)
                store_image_block(b, std::span(inBuff32k).first(block));
        }
        if (result != 0 || stopping_)
            return body_failure(txt::read_fail);
        usb_progress_value = b / at_least_one(size / 100);
    }
    if (const auto r = finish_single(txt::read_ok, 100))
        return r;
    return wusb.secreg_on() == 1 ? read_secreg_tail() : 0;
}

// ---- security-register tails ----

// Reads the security registers and reports the first index where they
// differ from the image; -1 when equal. Runs under the caller's lock.
namespace {

std::int64_t secreg_difference()
{
    const auto image = secreg_image();
    const auto read = std::span<const std::uint8_t>(inBuff32k).first(image.size());
    const auto [at, _] = std::mismatch(image.begin(), image.end(), read.begin());
    return at == image.end() ? -1 : at - image.begin();
}

}  // namespace

std::int32_t usb_send::program_secreg_tail()
{
    if (const auto r = reopen_chip(5))
        return r;
    std::int32_t failure = 0;
    std::int64_t difference = -1;
    {
        link_guard guard = lock_link();
        if (cusb.ObjEraseOtpSecReg_blank() != 0) {
            failure = 4;
        } else {
            const auto image = secreg_image();
            std::copy(image.begin(), image.end(), outBuff32k.begin());
            if (cusb.ObjWriteOtpSecReg() != 0)
                failure = 5;
            else if (cusb.ObjReadOtpSecReg() != 0)
                failure = 6;
            else
                difference = secreg_difference();
        }
    }
    if (failure != 0) {
        close_single(0);
        return failure;
    }
    if (difference >= 0) {
        close_single(0);
        func_msg_add(txt::write_secreg_fail, 1);
        return static_cast<std::int32_t>(wusb.chip_size() + static_cast<std::uint32_t>(difference));
    }
    return close_single(5);
}

std::int32_t usb_send::verify_secreg_tail()
{
    if (const auto r = reopen_chip(5))
        return r;
    std::int64_t difference = -1;
    {
        link_guard guard = lock_link();
        if (cusb.ObjReadOtpSecReg() != 0) {
            guard.unlock();
            close_single(0);
            return 6;
        }
        difference = secreg_difference();
    }
    if (difference >= 0) {
        close_single(0);
        func_msg_add(txt::verify_secreg_fail, 1);
        return static_cast<std::int32_t>(wusb.chip_size() + static_cast<std::uint32_t>(difference));
    }
    return close_single(5);
}

std::int32_t usb_send::read_secreg_tail()
{
    if (const auto r = reopen_chip(6))
        return r;
    {
        link_guard guard = lock_link();
        if (cusb.ObjReadOtpSecReg() != 0) {
            guard.unlock();
            close_single(0);
            return 6;
        }
        const auto image = secreg_image();
        std::copy_n(inBuff32k.begin(), image.size(), image.begin());
    }
    return close_single(6);
}

// ---- registers ----

std::int32_t usb_send::usb_manual_obj_write_config()
{
    if (!in_sequence())
        if (const auto r = begin_single(txt::write_config_start, false))
            return r;
    std::uint32_t result = 0;
    {
        link_guard guard = lock_link();
        result = cusb.ObjWritCfg();
    }
    if (result != 0)
        return body_failure(txt::write_config_fail);
    return finish_single(txt::write_config_ok, 0);
}

std::int32_t usb_send::usb_manual_obj_read_config()
{
    if (wusb.has_config() == 0)
        return 0;
    if (!in_sequence())
        if (const auto r = begin_single(txt::read_config_start, false))
            return r;
    {
        link_guard guard = lock_link();
        if (cusb.ObjReadCfg() != 0) {
            guard.unlock();
            return body_failure(txt::read_config_fail);
        }
        std::copy_n(&inBuff64[32], config_bytes_used(), wusb.cfg_bytes().begin());
    }
    return finish_single(txt::read_config_ok, 0);
}

std::int32_t usb_send::usb_manual_obj_verify_config()
{
    if (wusb.has_config() == 0)
        return 0;
    link_guard guard = lock_link();
    if (cusb.ObjReadCfg() != 0) {
        cusb.ObjUnInit();
        return 4;
    }
    const std::size_t n = config_bytes_used();
    return std::equal(&inBuff64[32], &inBuff64[32] + n, wusb.cfg_bytes().begin()) ? 0 : 4;
}

// ---- security registers on their own (codes 6 and 7) ----

std::int32_t usb_send::usb_ObjWriteOtpSecReg()
{
    if (wusb.secreg_on() == 0)
        return no_security_registers;
    if (const auto r = usb_check_connent())
        return static_cast<std::int32_t>(r);
    if (const auto r = usb_Read_ID_Handler())
        return static_cast<std::int32_t>(r);
    if (!image_fits_buffer(wusb))
        return 4;
    std::int64_t difference = -1;
    {
        link_guard guard = lock_link();
        if (cusb.ObjInit() != 0)
            return 3;
        func_msg_start(txt::write_secreg_start, 0);
        if (cusb.ObjEraseOtpSecReg_blank() != 0)
            return 4;
        const auto image = secreg_image();
        std::copy(image.begin(), image.end(), outBuff32k.begin());
        if (cusb.ObjWriteOtpSecReg() != 0)
            return 5;
        if (cusb.ObjReadOtpSecReg() != 0)
            return 6;
        difference = secreg_difference();
    }
    if (difference >= 0) {
        close_chip();
        func_msg_add(txt::write_secreg_fail, 0);
        return static_cast<std::int32_t>(wusb.chip_size() + static_cast<std::uint32_t>(difference));
    }
    if (!close_chip()) {
        func_msg_add(txt::write_secreg_fail, 0);
        return 7;
    }
    func_msg_add(txt::write_secreg_ok, 0);
    return 0;
}

std::int32_t usb_send::usb_ObjReadOtpSecReg()
{
    if (wusb.secreg_on() == 0)
        return no_security_registers;
    if (const auto r = usb_check_connent())
        return static_cast<std::int32_t>(r);
    if (!image_fits_buffer(wusb))
        return 4;
    {
        link_guard guard = lock_link();
        if (cusb.ObjInit() != 0)
            return 3;
        func_msg_start(txt::read_secreg_start, 0);
        if (cusb.ObjReadOtpSecReg() != 0)
            return 4;
        const auto image = secreg_image();
        std::copy_n(inBuff32k.begin(), image.size(), image.begin());
    }
    if (!close_chip()) {
        func_msg_add(txt::read_secreg_fail, 0);
        return 5;
    }
    func_msg_add(txt::read_secreg_ok, 0);
    return 0;
}

}  // namespace vnt
