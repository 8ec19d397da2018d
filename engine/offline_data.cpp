// Storing a complete job in the programmer for stand-alone use (image in
// the user area, job block and security-register image in the work area)
// and checking a stored image against the image buffer.
#include <algorithm>

#include "core/globals.h"
#include "engine/engine_messages.h"
#include "engine/engine_state.h"
#include "engine/image_bounds.h"
#include "engine/usb_send.h"
#include "link/area_transfer.h"
#include "link/cusb.h"
#include "link/link_lock.h"

namespace vnt {

namespace {

// Downloading erases the user area in 64 KiB steps and writes the image in blocks. It then
// optionally reads the image back against the image buffer, and stores the job block and, when
// enabled, the security-register image in work areas that are each erased, written and read back.
// Uploading only pauses and runs the same read-back. Each link exchange takes the link lock for
// itself, and progress climbs through fixed bands: erase to 30, write to 60, verify to 90, and the
// work areas to 99 or 100.
constexpr std::uint32_t block = static_cast<std::uint32_t>(block_size);
constexpr std::uint32_t erase_step = 65536;
constexpr std::uint32_t option_area_length = 2048;
constexpr std::uint32_t secreg_area_length = 8192;
constexpr std::uint32_t pause_before_read_back_ms = 500;

// Ceiling division; for example, round_up_div(40, 30) is 2.
std::uint32_t round_up_div(std::uint32_t n, std::uint32_t d) { return (n + d - 1) / d; }

struct work_area_texts {
    const bi_text& erase_fail;
    const bi_text& erase_ok;
    const bi_text& write_fail;
    const bi_text& write_ok;
    const bi_text& verify_fail;
    const bi_text& verify_ok;
};

const work_area_texts option_texts{txt::erase_option_fail, txt::erase_option_ok,    txt::write_option_fail,
                                   txt::write_option_ok,   txt::verify_option_fail, txt::verify_option_ok};
const work_area_texts security_texts{txt::erase_security_fail, txt::erase_security_ok,    txt::write_security_fail,
                                     txt::write_security_ok,   txt::verify_security_fail, txt::verify_security_ok};

// Erases, writes and reads back one work area; 0, 5, 6, 7 or index + 1 of
// the first byte that read back differently.
std::int32_t store_work_area(std::uint32_t address, std::uint32_t length, std::span<const std::uint8_t> data,
                             const work_area_texts& texts)
{
    // Holds the link lock across all three exchanges, so nothing else touches the transfer buffers
    // between the write and the read-back.
    link_guard guard = lock_link();
    if (cusb.WorkErase(address, address + length) != 0) {
        func_msg_add(texts.erase_fail, 1);
        return 5;
    }
    func_msg_add(texts.erase_ok, 0);
    std::copy(data.begin(), data.end(), outBuff32k.begin());
    if (cusb.WorkWrit(address, address + length, length) != 0) {
        func_msg_add(texts.write_fail, 1);
        return 6;
    }
    func_msg_add(texts.write_ok, 0);
    if (cusb.WorkRead(address, address + length, length) != 0) {
        func_msg_add(texts.verify_fail, 1);
        return 7;
    }
    // Compares only the payload's bytes. A mismatch at index 0 returns 1, so that 0 keeps meaning
    // success.
    const auto [at, _] = std::mismatch(data.begin(), data.end(), inBuff32k.begin());
    if (at != data.end()) {
        func_msg_add(texts.verify_fail, 1);
        return static_cast<std::int32_t>(at - data.begin() + 1);
    }
    func_msg_add(texts.verify_ok, 0);
    return 0;
}

}  // namespace

std::int32_t usb_send::verify_user_area(std::uint32_t progress_base, std::uint32_t progress_divisor)
{
    const std::uint32_t size = wusb.chip_size();
    // s is the number of blocks per progress step. A 4 MiB chip has 128 blocks, and with divisor
    // 30 that gives s = 4, one step every four blocks. Below 30 blocks s is 0 and each block
    // counts as one step.
    const std::uint32_t s = size / block / progress_divisor;
    // A chip smaller than one block is compared only over its own size.
    const std::uint32_t compared = std::min(size, block);
    std::uint32_t sum = 0;
    std::uint32_t k = 0;
    for (std::uint32_t a = 0; a < size; a += block) {
        std::optional<std::uint32_t> difference;
        {
            link_guard guard = lock_link();
            // Each block is read under its own lock, which is released before a message is posted
            // or stopping is checked.
            if (cusb.UserRead(a, a + block, size) != 0) {
                guard.unlock();
                func_msg_add(txt::verify_user_fail, 1);
                return 4;
            }
            const auto read = std::span<const std::uint8_t>(inBuff32k).first(compared);
            difference = first_image_difference(a, read);
            // A plain byte sum in 32-bit arithmetic over the compared bytes, checked against
            // flash_sum only after every block matched.
            for (const std::uint8_t byte : read)
                sum += byte;
        }
        if (difference) {
            func_msg_add(txt::verify_user_fail, 1);
            // Returns the image offset of the first difference plus one, keeping 0 for success.
            return static_cast<std::int32_t>(*difference + 1);
        }
        ++k;
        if (size > block)
            usb_progress_value = progress_base + (s == 0 ? k : k / s);
        // A stop request ends the check with the read-failure code and posts no message.
        if (stopping_)
            return 4;
    }
    if (sum != wusb.flash_sum()) {
        func_msg_add(txt::verify_user_sum_fail, 0);
        return 4;
    }
    func_msg_add(txt::verify_user_ok, 0);
    return 0;
}

std::int32_t usb_send::usb_download_user_data()
{
    func_msg_start(txt::download_user_start, 0);
    // A nonzero connection result is returned unchanged.
    if (const auto r = usb_check_connent())
        return static_cast<std::int32_t>(r);
    usb_progress_value = 0;
    // An image too large for UserBuff stops the download before anything is erased, with no
    // message.
    if (!image_fits_buffer(wusb))
        return 4;
    const std::uint32_t size = wusb.chip_size();

    // A chip under 64 KiB still gets one full 64 KiB erase at address 0.
    if (size < erase_step) {
        usb_progress_value = 15;
        link_guard guard = lock_link();
        if (cusb.UserErase(0, erase_step) != 0) {
            func_msg_add(txt::erase_user_fail, 1);
            return 3;
        }
    } else {
        // For example, an 8 MiB chip has 128 erase steps, so s = 5 and progress reaches 25 of the
        // 30-point band.
        const std::uint32_t s = round_up_div(size / erase_step, 30);
        std::uint32_t k = 0;
        for (std::uint32_t a = 0; a < size; a += erase_step) {
            std::uint32_t result = 0;
            {
                link_guard guard = lock_link();
                result = cusb.UserErase(a, a + erase_step);
            }
            // A stop request between steps counts as an erase failure.
            if (result != 0 || stopping_) {
                func_msg_add(txt::erase_user_fail, 1);
                return 3;
            }
            usb_progress_value = ++k / s;
        }
    }
    func_msg_add(txt::erase_user_ok, 0);

    usb_progress_value = 30;
    {
        const std::uint32_t s = round_up_div(size / block, 30);
        std::uint32_t k = 0;
        for (std::uint32_t a = 0; a < size; a += block) {
            std::uint32_t result = 0;
            {
                link_guard guard = lock_link();
                // Copy and write share one lock, so outBuff32k still holds this block when it is
                // sent. Blocks beyond UserBuff go out as 0xFF.
                copy_image_block(a, outBuff32k);
                result = cusb.UserWrit(a, a + block, size);
            }
            if (result != 0 || stopping_) {
                func_msg_add(txt::program_user_fail, 1);
                return 4;
            }
            ++k;
            // A chip of one block or less keeps progress at 30 throughout the write.
            if (size > block)
                usb_progress_value = k / s + 30;
        }
    }
    func_msg_add(txt::program_user_ok, 0);

    clock_.pause_ms(pause_before_read_back_ms);
    usb_progress_value = 60;
    // The read-back runs only when the job's verify step is on, and its failure code is returned
    // unchanged.
    if (wusb.offline_steps()[step_verify] == 1)
        if (const auto r = verify_user_area(60, 30))
            return r;

    usb_progress_value = 90;
    // The job block is stored from one snapshot, so the bytes written and the bytes compared are
    // the same.
    const wusb_def job = wusb;
    if (const auto r = store_work_area(offline_option_address, option_area_length, job.bytes(), option_texts))
        return r;

    usb_progress_value = 92;
    // Progress reaches 100 only with the security-register area; otherwise it ends at 99.
    if (wusb.secreg_on() == 1) {
        // An empty register image, which happens when it would leave the buffer, still erases and
        // writes the area but compares no bytes.
        if (const auto r = store_work_area(offline_secreg_address, secreg_area_length, secreg_image(), security_texts))
            return r;
        usb_progress_value = 100;
    } else {
        usb_progress_value = 99;
    }
    func_msg_add(txt::download_user_ok, 0);
    return 0;
}

std::int32_t usb_send::usb_upload_user_data()
{
    func_msg_start(txt::upload_user_start, 0);
    if (const auto r = usb_check_connent())
        return static_cast<std::int32_t>(r);
    usb_progress_value = 0;
    clock_.pause_ms(pause_before_read_back_ms);
    usb_progress_value = 5;
    if (!image_fits_buffer(wusb))
        return 4;
    if (wusb.offline_steps()[step_verify] == 1)
        if (const auto r = verify_user_area(5, 90))
            return r;
    // Upload brings no data into the image buffer. It only checks the stored user area when verify
    // is on, then sets both values back to back.
    usb_progress_value = 95;
    usb_progress_value = 100;
    func_msg_add(txt::upload_user_ok, 0);
    return 0;
}

}  // namespace vnt
