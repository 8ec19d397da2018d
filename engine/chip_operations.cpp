// Erase, blank check, program, verify, read and the register operations,
// each run on its own (with start message, connection and ID check, opening
// and closing of the chip) or as a step of the automatic sequence.
//
// Every way an operation can end short of success posts a failure line, so
// that the operator's log never ends on a success line for a failed run.
#include <algorithm>

#include "core/globals.h"
#include "core/hex_text.h"
#include "engine/engine_messages.h"
#include "engine/engine_state.h"
#include "engine/image_bounds.h"
#include "engine/nand_block_failure.h"
#include "engine/read_twice.h"
#include "engine/usb_send.h"
#include "engine/verify_extent.h"
#include "link/cusb.h"
#include "link/link_failure.h"
#include "link/link_lock.h"

namespace vnt {

// The texts and progress values of one single operation.
struct usb_send::operation_frame {
    const bi_text& start;
    const bi_text& ok;
    const bi_text& fail;
    std::uint32_t start_progress;  // 0: the operation reports no progress
    std::uint32_t ok_progress;
    // Passed to written_range so that a single run checks write protection over the range it is
    // about to change.
    usb_send::chip_writes writes = usb_send::chip_writes::nothing;
};

namespace {

constexpr std::uint32_t block = static_cast<std::uint32_t>(block_size);

using frame = usb_send::operation_frame;
// Progress goes to 5 at the start and 98 on success; erasing writes the whole chip, so the
// protection check covers all of it.
const frame erase_frame{txt::erase_start, txt::erase_ok, txt::erase_fail, 5, 98, usb_send::chip_writes::whole_chip};
const frame blank_frame{txt::blank_start, txt::blank_ok, txt::blank_fail, 5, 98};
const frame program_frame{txt::program_start, txt::program_ok, txt::program_fail, 5, 98, usb_send::chip_writes::image};
const frame verify_frame{txt::verify_start, txt::verify_ok, txt::verify_fail, 5, 98};
// Reading finishes at 100 rather than 98.
const frame read_frame{txt::read_start, txt::read_ok, txt::read_fail, 5, 100};
// Zero progress values leave the progress display untouched for the register operations.
const frame write_config_frame{txt::write_config_start, txt::write_config_ok, txt::write_config_fail, 0, 0};
const frame read_config_frame{txt::read_config_start, txt::read_config_ok, txt::read_config_fail, 0, 0};

// Where the automatic sequence shows a block loop: from `base` over `span` points.
struct sequence_progress {
    std::uint32_t base;
    std::uint32_t span;
};

// Keeps each_block from dividing by zero: a length shorter than the span gives a quotient of 0.
std::uint32_t at_least_one(std::uint32_t v) { return v == 0 ? 1 : v; }

// The number of register bytes the programmer reports: 1, 2, or 3 for 3 and more.
std::size_t config_bytes_used() { return std::min<std::size_t>(wusb.has_config(), 3); }

// The first index where the security registers just read differ from the
// image; -1 when equal. Runs under the caller's lock.
std::int64_t secreg_difference()
{
    const auto image = secreg_image();
    // Only as many reply bytes as the image holds are compared.
    const auto read = std::span<const std::uint8_t>(inBuff32k).first(image.size());
    const auto [at, _] = std::mismatch(image.begin(), image.end(), read.begin());
    return at == image.end() ? -1 : at - image.begin();
}

std::int32_t secreg_mismatch_result(std::int64_t index)
{
    // The register mismatch is reported as chip size plus index, e.g. a 1 MiB chip (1048576)
    // differing at index 3 gives 1048579.
    return static_cast<std::int32_t>(wusb.chip_size() + static_cast<std::uint32_t>(index));
}

}  // namespace

// A program length of zero means the whole chip and is stored back; the result is clamped to the
// chip, e.g. a 2 MiB length on a 1 MiB chip gives 1 MiB.
std::uint32_t usb_send::smart_length()
{
    if (wusb.prog_len() == 0)
        wusb.set_prog_len(wusb.chip_size());
    return std::min(wusb.chip_size(), wusb.prog_len());
}

bool usb_send::open_chip()
{
    link_guard guard = lock_link();
    return cusb.ObjInit() == 0;
}

bool usb_send::close_chip()
{
    link_guard guard = lock_link();
    return cusb.ObjUnInit() == 0;
}

std::uint32_t usb_send::wait_late_reply(late_reply_partner partner, std::uint32_t timeout_ms)
{
    // The wait is cut into slices so that stopping the engine never waits
    // for a long erase; a slice without reply just waits on. The missing
    // first reply that sent us here, and each quiet slice, are no failure
    // of their own: only how the wait ends is.
    constexpr std::uint32_t slice_ms = 250;
    std::uint32_t waited = 0;
    for (;;) {
        // The last slice takes what is left: a 600 ms timeout waits 250, 250, then 100 ms.
        const std::uint32_t part = std::min(slice_ms, timeout_ms - waited);
        std::uint32_t result = 0;
        {
            link_guard guard = lock_link();
            forget_link_failure();
            result = (cusb.*partner)(part);
        }
        waited += part;
        // Result 1 means no reply in this slice yet; a stop request also ends the wait with 1,
        // which callers treat as a failure.
        if (result != 1 || waited >= timeout_ms || stopping_)
            return result;
    }
}

// ---- the frame of a single operation ----

std::int32_t usb_send::run_framed(const operation_frame& f, operation_body body, operation_tail tail)
{
    // The automatic sequence does the start, connection, ID and opening steps itself, so only a
    // single run does them here.
    if (!in_sequence()) {
        if (const auto r = begin_single(f))
            return r;
        if (write_protect_stops(written_range(f.writes)))
            return body_failure(f);
    }
    if (const auto r = (this->*body)(f))
        return r;
    if (const auto r = finish_single(f))
        return r;
    // finish_single has already closed the chip and posted success, so a tail reopens the chip and
    // may add a failure line after it.
    return tail != nullptr && wusb.secreg_on() == 1 ? (this->*tail)() : 0;
}

std::int32_t usb_send::begin_single(const operation_frame& f)
{
    if (f.start_progress != 0)
        usb_progress_value = f.start_progress;
    func_msg_start(f.start, 0);
    if (const auto r = usb_check_connent())
        return static_cast<std::int32_t>(r);
    if (const auto r = eeprom_presence_check())
        return r;
    if (const auto r = usb_Read_ID_Handler())
        return static_cast<std::int32_t>(r);
    // The buffer check comes first, so the chip is never opened for an image that does not fit: 4
    // for that, 3 for a failed opening.
    const std::int32_t failure = !image_fits_buffer(wusb) ? 4 : !open_chip() ? 3 : 0;
    if (failure != 0)
        func_msg_add(f.fail, 1);
    return failure;
}

std::int32_t usb_send::finish_single(const operation_frame& f)
{
    // Within the sequence the chip stays open and no line is posted.
    if (in_sequence())
        return 0;
    if (f.ok_progress != 0)
        usb_progress_value = f.ok_progress;
    if (!close_chip()) {
        func_msg_add(f.fail, 1);
        return 5;
    }
    func_msg_add(f.ok, 0);
    return 0;
}

std::int32_t usb_send::body_failure(const operation_frame& f)
{
    // The close result is ignored; the operation has already failed with 4.
    close_chip();
    if (!in_sequence())
        func_msg_add(f.fail, 1);
    return 4;
}

std::int32_t usb_send::each_block(std::uint32_t length, const operation_frame& f, std::uint32_t sequence_base,
                                  std::uint32_t sequence_span, const block_step& step)
{
    // A nonzero step result ends the loop with that code. In the sequence, progress is base plus
    // the bytes done over length/span; e.g. programming 1 MiB with base 40 and span 30 divides by
    // 34952, so progress rises from 40 to 70. A stop is noticed only after the current block's
    // step.
    for (std::uint32_t b = 0; b < length; b += block) {
        if (const auto r = step(b))
            return r;
        if (in_sequence())
            usb_progress_value = sequence_base + std::min(b + block, length) / at_least_one(length / sequence_span);
        else
            usb_progress_value = b / at_least_one(wusb.chip_size() / 100);
        if (stopping_)
            return body_failure(f);
    }
    return 0;
}

std::int32_t usb_send::block_failure(const operation_frame& f, std::uint32_t address, std::uint32_t result)
{
    const std::int32_t r = body_failure(f);
    // NAND bad-block details follow the operation's failure line.
    for (const std::string& line : nand_block_failure_lines(wusb, address, result))
        func_msg_add(line, 1);
    return r;
}

// ---- erase and blank check ----

std::int32_t usb_send::usb_manual_obj_erase() { return run_framed(erase_frame, &usb_send::erase_body, nullptr); }

std::int32_t usb_send::erase_body(const operation_frame& f)
{
    // Erase mode 1 erases the full chip; any other value uses the smart erase.
    const bool full = wusb.erase_mode() == 1;
    std::uint32_t result = 0;
    {
        link_guard guard = lock_link();
        result = full ? cusb.ObjErase() : cusb.ObjEraseSmart();
    }
    // A missing first reply means the erase may still be running, so the wait can last the chip
    // type's whole erase time.
    if (result != 0)
        result = wait_late_reply(full ? &cusb_def::ObjEraseWaitRet : &cusb_def::ObjEraseSmartRet,
                                 get_type_chip_erase_time());
    return result == 0 ? 0 : body_failure(f);
}

std::int32_t usb_send::usb_manual_obj_blank() { return run_framed(blank_frame, &usb_send::blank_body, nullptr); }

std::int32_t usb_send::blank_body(const operation_frame& f)
{
    std::uint32_t result = 0;
    std::uint8_t not_blank = 0;
    std::uint32_t address = 0;
    std::uint8_t value = 0;
    {
        link_guard guard = lock_link();
        result = cusb.ObjBlank();
        if (result == 0) {
            // Reply layout: byte 37 flags a non-blank byte, bytes 32 to 35 give its little-endian
            // address, and byte 39 gives its value.
            not_blank = inBuff64[37];
            address = load_le32(&inBuff64[32]);
            value = inBuff64[39];
        }
    }
    if (result == 0 && not_blank != 0) {
        close_chip();
        func_msg_add(f.fail, 1);
        const std::string line = std::string(pick(txt::blank_addr)) + decToHex(address) +
                                 std::string(pick(txt::blank_value)) + decTo2Hex(value);
        func_msg_add(line, 1);
        return 4;
    }
    // A late reply only says pass or fail, so no address line can be shown.
    if (result != 0 && wait_late_reply(&cusb_def::ObjBlankRet, get_type_chip_blank_time()) != 0)
        return body_failure(f);
    return 0;
}

// ---- program, verify, read ----

std::uint32_t usb_send::rescue_late_i2c(std::uint32_t result, late_reply_partner partner)
{
    // Only an I2C EEPROM that missed its reply (3) gets a second wait; every other result passes
    // through unchanged.
    if (result == 3 && wusb.chip_type() == chip_i2c_eeprom) {
        forget_link_failure();  // a slow EEPROM answers late; the wait decides
        return (cusb.*partner)(get_AT24_chip_Program_time());
    }
    return result;
}

std::int32_t usb_send::usb_manual_obj_program()
{
    return run_framed(program_frame, &usb_send::program_body, &usb_send::program_secreg_tail);
}

std::int32_t usb_send::program_body(const operation_frame& f)
{
    const std::uint32_t length = smart_length();
    // Base 40 and span 30 place programming between 40 and 70 of the sequence's progress.
    return each_block(length, f, 40, 30, [&](std::uint32_t b) {
        std::uint32_t result = 0;
        {
            link_guard guard = lock_link();
            // The shared output buffer is filled under the same lock as the send that uses it.
            copy_image_block(b, outBuff32k);
            result = rescue_late_i2c(cusb.ObjWrit(b, b + block, length, length), &cusb_def::ObjWritRet);
        }
        return result == 0 ? 0 : block_failure(f, b, result);
    });
}

std::int32_t usb_send::usb_manual_obj_verify()
{
    return run_framed(verify_frame, &usb_send::verify_body, &usb_send::verify_secreg_tail);
}

// Every byte the image covers, carried as the reads' total (prog_len stays
// the job's). After its erase the automatic sequence verifies what its
// program step wrote: past that the erase left the chip blank.
std::uint32_t usb_send::verify_span()
{
    return in_sequence() && erased_in_sequence_ ? smart_length() : verify_length(wusb);
}

std::int32_t usb_send::verify_body(const operation_frame& f)
{
    const std::uint32_t length = verify_span();
    // Cleared so that a run without a difference never reports the previous run's difference.
    last_verify_difference = {};
    return each_block(length, f, 70, 20, [&](std::uint32_t b) -> std::int32_t {
        std::uint32_t result = 0;
        std::optional<std::uint32_t> difference;
        {
            link_guard guard = lock_link();
            result = rescue_late_i2c(cusb.ObjRead(b, b + block, length), &cusb_def::ObjReadRet);
            if (result == 0) {
                difference = first_image_difference(b, std::span(inBuff32k).first(block));
                if (difference)
                    last_verify_difference = {true, *difference, UserBuff[*difference], inBuff32k[*difference - b]};
            }
        }
        if (result != 0)
            return block_failure(f, b, result);
        if (!difference)
            return 0;
        close_chip();
        if (!in_sequence()) {
            func_msg_add(f.fail, 1);
            func_msg_add(verify_difference_line(last_verify_difference), 1);
        }
        // Returns the address plus one, so a difference at address 0 still reads as a failure
        // rather than 0.
        return static_cast<std::int32_t>(*difference + 1);
    });
}

std::int32_t usb_send::usb_manual_obj_read_data()
{
    return run_framed(read_frame, &usb_send::read_body, &usb_send::read_secreg_tail);
}

std::int32_t usb_send::read_body(const operation_frame& f)
{
    // Without a double read, one pass stores straight into the image.
    if (!read_twice())
        return read_pass(f, store_image_block);
    // The first pass only keeps digests; the second fills the buffer. Only
    // the bytes on the chip count: the rest of a last short block is not read.
    const std::uint32_t size = wusb.chip_size();
    const auto on_chip = [size](std::uint32_t b, std::span<const std::uint8_t> bytes) {
        // Only the bytes on the chip are kept: with a 40000-byte chip, the block at 32768 keeps
        // min(32768, 7232) = 7232 bytes.
        return bytes.first(std::min<std::size_t>(bytes.size(), size - b));
    };
    read_comparison comparison;
    if (const auto r = read_pass(
            f, [&](std::uint32_t b, std::span<const std::uint8_t> bytes) { comparison.keep(on_chip(b, bytes)); }))
        return r;
    if (const auto r = read_pass(f, [&](std::uint32_t b, std::span<const std::uint8_t> bytes) {
            store_image_block(b, bytes);
            comparison.compare(b / block, b, on_chip(b, bytes));
        }))
        return r;
    if (comparison.differing_blocks() == 0)
        return 0;
    close_chip();
    func_msg_add(f.fail, 1);
    for (const std::string& line : comparison.failure_lines())
        func_msg_add(line, 1);
    return reads_differ_result;
}

std::int32_t usb_send::read_pass(const operation_frame& f, const block_sink& take)
{
    // Reading is never a step of the automatic sequence; its progress is
    // always the single operation's.
    const std::uint32_t size = wusb.chip_size();
    // The base 0 and span 100 are never used here, because reading is never a sequence step.
    return each_block(size, f, 0, 100, [&](std::uint32_t b) {
        std::uint32_t result = 0;
        {
            link_guard guard = lock_link();
            result = rescue_late_i2c(cusb.ObjRead(b, b + block, size), &cusb_def::ObjReadRet);
            if (result == 0)
                take(b, std::span<const std::uint8_t>(inBuff32k).first(block));
        }
        return result == 0 ? 0 : block_failure(f, b, result);
    });
}

// ---- security-register tails and exchanges ----

usb_send::secreg_outcome usb_send::write_secreg_exchange()
{
    link_guard guard = lock_link();
    // Erase, write and read-back failures return 4, 5 and 6; the read-back is then compared with
    // the image.
    if (cusb.ObjEraseOtpSecReg_blank() != 0)
        return {4, -1};
    const auto image = secreg_image();
    std::copy(image.begin(), image.end(), outBuff32k.begin());
    if (cusb.ObjWriteOtpSecReg() != 0)
        return {5, -1};
    if (cusb.ObjReadOtpSecReg() != 0)
        return {6, -1};
    return {0, secreg_difference()};
}

usb_send::secreg_outcome usb_send::compare_secreg_exchange()
{
    link_guard guard = lock_link();
    if (cusb.ObjReadOtpSecReg() != 0)
        return {6, -1};
    return {0, secreg_difference()};
}

usb_send::secreg_outcome usb_send::read_secreg_exchange()
{
    link_guard guard = lock_link();
    if (cusb.ObjReadOtpSecReg() != 0)
        return {6, -1};
    // Reading stores the registers and always reports no difference.
    store_secreg_image(inBuff32k);
    return {0, -1};
}

std::int32_t usb_send::secreg_tail(std::int32_t reopen_failure, std::int32_t close_failure, const bi_text& fail,
                                   secreg_outcome (usb_send::*exchange)())
{
    // Needed because finish_single closed the chip; inside the sequence the chip is still open and
    // this does nothing.
    if (const auto r = reopen_chip(reopen_failure)) {
        func_msg_add(fail, 1);
        return r;
    }
    const secreg_outcome outcome = (this->*exchange)();
    // On a failure or mismatch the chip is closed regardless of the close result, and the code is
    // the step's failure or the mismatch value.
    if (outcome.failure != 0 || outcome.difference >= 0) {
        close_single(0);
        func_msg_add(fail, 1);
        return outcome.failure != 0 ? outcome.failure : secreg_mismatch_result(outcome.difference);
    }
    if (const auto r = close_single(close_failure)) {
        func_msg_add(fail, 1);
        return r;
    }
    return 0;
}

std::int32_t usb_send::reopen_chip(std::int32_t failure)
{
    if (in_sequence())
        return 0;
    return open_chip() ? 0 : failure;
}

std::int32_t usb_send::close_single(std::int32_t failure)
{
    if (in_sequence())
        return 0;
    return close_chip() ? 0 : failure;
}

std::int32_t usb_send::program_secreg_tail()
{
    return secreg_tail(5, 5, txt::write_secreg_fail, &usb_send::write_secreg_exchange);
}

std::int32_t usb_send::verify_secreg_tail()
{
    return secreg_tail(5, 5, txt::verify_secreg_fail, &usb_send::compare_secreg_exchange);
}

std::int32_t usb_send::read_secreg_tail()
{
    return secreg_tail(6, 6, txt::read_secreg_fail, &usb_send::read_secreg_exchange);
}

// ---- registers ----

std::int32_t usb_send::usb_manual_obj_write_config()
{
    return run_framed(write_config_frame, &usb_send::write_config_body, nullptr);
}

std::int32_t usb_send::write_config_body(const operation_frame& f)
{
    std::uint32_t result = 0;
    {
        link_guard guard = lock_link();
        result = cusb.ObjWritCfg();
    }
    return result == 0 ? 0 : body_failure(f);
}

std::int32_t usb_send::usb_manual_obj_read_config()
{
    // A chip without registers returns success with no message.
    if (wusb.has_config() == 0)
        return 0;
    return run_framed(read_config_frame, &usb_send::read_config_body, nullptr);
}

std::int32_t usb_send::read_config_body(const operation_frame& f)
{
    link_guard guard = lock_link();
    if (cusb.ObjReadCfg() != 0) {
        // Released first because body_failure's close_chip takes the link lock again.
        guard.unlock();
        return body_failure(f);
    }
    // Copies up to three register bytes from offset 32 of the reply into the job.
    std::copy_n(&inBuff64[32], config_bytes_used(), wusb.cfg_bytes().begin());
    guard.unlock();
    if (const auto words = job_protection_words(devi, wusb); !words.empty())
        func_msg_add_lines(words, 0);
    return 0;
}

std::int32_t usb_send::usb_manual_obj_verify_config()
{
    if (wusb.has_config() == 0)
        return 0;
    // Not framed: no message and no opening. A failed read closes the chip, and a mismatch also
    // returns 4.
    link_guard guard = lock_link();
    if (cusb.ObjReadCfg() != 0) {
        cusb.ObjUnInit();
        return 4;
    }
    const std::size_t n = config_bytes_used();
    return std::equal(&inBuff64[32], &inBuff64[32] + n, wusb.cfg_bytes().begin()) ? 0 : 4;
}

// ---- security registers on their own (codes 6 and 7) ----

std::int32_t usb_send::open_for_secreg(const bi_text& start, const bi_text& fail)
{
    if (const auto r = usb_check_connent())
        return static_cast<std::int32_t>(r);
    // Reading checks the chip ID as writing does: an empty socket reads as
    // registers full of 0xFF, which would pass for a good read.
    if (const auto r = usb_Read_ID_Handler())
        return static_cast<std::int32_t>(r);
    // The start line is posted only after the connection and ID checks pass, and before any
    // failure line; 4 means the image does not fit, 3 means opening failed.
    const bool fits = image_fits_buffer(wusb);
    const bool opened = fits && open_chip();
    func_msg_start(start, 0);
    if (opened)
        return 0;
    func_msg_add(fail, 1);
    return fits ? 3 : 4;
}

std::int32_t usb_send::usb_ObjWriteOtpSecReg()
{
    if (wusb.secreg_on() == 0)
        return no_security_registers;
    if (const auto r = open_for_secreg(txt::write_secreg_start, txt::write_secreg_fail))
        return r;
    // A failed step leaves the chip open; the next operation opens it afresh.
    const secreg_outcome outcome = write_secreg_exchange();
    // Exchange failures keep their own codes (4, 5, 6), a mismatch gives chip size plus index, and
    // a failed close gives 7.
    if (outcome.failure != 0) {
        func_msg_add(txt::write_secreg_fail, 1);
        return outcome.failure;
    }
    if (outcome.difference >= 0) {
        close_chip();
        func_msg_add(txt::write_secreg_fail, 1);
        return secreg_mismatch_result(outcome.difference);
    }
    if (!close_chip()) {
        func_msg_add(txt::write_secreg_fail, 1);
        return 7;
    }
    func_msg_add(txt::write_secreg_ok, 0);
    return 0;
}

std::int32_t usb_send::usb_ObjReadOtpSecReg()
{
    if (wusb.secreg_on() == 0)
        return no_security_registers;
    if (const auto r = open_for_secreg(txt::read_secreg_start, txt::read_secreg_fail))
        return r;
    // A failed read returns 4 and a failed close returns 5.
    if (read_secreg_exchange().failure != 0) {
        func_msg_add(txt::read_secreg_fail, 1);
        return 4;
    }
    if (!close_chip()) {
        func_msg_add(txt::read_secreg_fail, 1);
        return 5;
    }
    func_msg_add(txt::read_secreg_ok, 0);
    return 0;
}

}  // namespace vnt
