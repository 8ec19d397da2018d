// Chip commands (group 1).
#include <algorithm>

#include "core/globals.h"
#include "link/command_exchange.h"
#include "link/cusb.h"
#include "link/link_failure.h"
#include "link/link_lock.h"
#include "link/packet.h"
#include "link/transport.h"

namespace vnt {
namespace {

constexpr std::uint8_t block_size_code = 32;
constexpr std::uint8_t secreg_size_code = 8;
constexpr std::uint32_t secreg_length = 8192;

void object_header(const packet_tag& tag, object_command command)
{
    musb.begin(tag);
    musb.set_group(group_object);
    musb.set_object_command(command);
}

// Erase, smart erase and blank check cover the job's range of the chip.
void job_range_header(object_command command)
{
    object_header(usbTxCmd, command);
    musb.set_start(wusb.start_addr());
    musb.set_end(wusb.chip_size());
    musb.set_aux(wusb.prog_len());
    musb.set_total(wusb.chip_size());
}

// Security registers move as one 8 KiB phase.
void secreg_header(const packet_tag& tag, object_command command)
{
    object_header(tag, command);
    musb.set_size_code(secreg_size_code);
    musb.set_end(secreg_length);
    musb.set_total(secreg_length);
}

std::uint32_t job_range_command(object_command command)
{
    link_guard guard = lock_link();
    job_range_header(command);
    return single_reply_exchange(100, 300, reply_check::pass);
}

// A query reads its results from the reply. Register, ID and UID replies are
// taken whatever their tag says (an ID the programmer could not read comes
// as FFFFFE); only the pin test has to be answered "Pass ".
std::uint32_t query(object_command command, reply_check check)
{
    link_guard guard = lock_link();
    object_header(usbRxCmd, command);
    return single_reply_exchange(100, 300, check);
}

// The reply of an object read, whatever its tag, then its data phase unless
// the reply marks the block uniform. A programmer that cannot read sends no
// data phase, which fails the read.
std::uint32_t object_read_reply(int reply_timeout_ms)
{
    if (!read_valid_reply(reply_timeout_ms)) {
        return 3;
    }
    if (inBuff64[uniform_flag_offset] == 1) {
        inBuff32k_Fill(inBuff64[uniform_value_offset]);
        return 0;
    }
    return moved_whole(read_data(block_size, 300), block_size) ? 0 : 4;
}

// The result reply after a block: 0 "Pass ", 3 none, 4 refused.
std::uint32_t block_result(int timeout_ms)
{
    if (!read_valid_reply(timeout_ms)) {
        return 3;
    }
    return reply_accepted() ? 0 : 4;
}

std::uint32_t write_uniform_block()
{
    if (!send_header(100) || !read_valid_reply(100)) {
        return 1;
    }
    return block_result(1000);
}

// Header, acknowledgement, data, result; a refused block goes once more.
std::uint32_t write_block_with_data()
{
    std::uint32_t result = 4;
    for (int attempt = 0; attempt < 2 && result == 4; ++attempt) {
        if (attempt > 0) {
            forget_link_failure();  // the repeat decides
        }
        if (!send_header(100) || !read_valid_reply(100)) {
            return 1;
        }
        if (!moved_whole(write_data(block_size, 200), block_size)) {
            return 2;
        }
        result = block_result(5000);
    }
    return result;
}

}  // namespace

std::uint32_t cusb_def::ObjInit()
{
    link_guard guard = lock_link();
    object_header(usbTxCmd, obj_init);
    return single_reply_exchange(1000, 1000, reply_check::pass, std::chrono::milliseconds(200));
}

std::uint32_t cusb_def::ObjUnInit()
{
    link_guard guard = lock_link();
    object_header(usbTxCmd, obj_uninit);
    return single_reply_exchange(1000, 1000, reply_check::pass);
}

std::uint32_t cusb_def::ObjErase() { return job_range_command(obj_erase); }

std::uint32_t cusb_def::ObjEraseSmart()
{
    // A missing and a refused reply both mean the answer is still to come.
    return std::min<std::uint32_t>(job_range_command(obj_erase_smart), 2);
}

std::uint32_t cusb_def::ObjBlank() { return job_range_command(obj_blank); }

std::uint32_t cusb_def::ObjEraseWaitRet(std::uint32_t timeout_ms)
{
    link_guard guard = lock_link();
    return late_reply(timeout_arg(timeout_ms));
}

std::uint32_t cusb_def::ObjEraseSmartRet(std::uint32_t timeout_ms)
{
    link_guard guard = lock_link();
    return late_reply(timeout_arg(timeout_ms));
}

std::uint32_t cusb_def::ObjBlankRet(std::uint32_t timeout_ms)
{
    link_guard guard = lock_link();
    return late_reply(timeout_arg(timeout_ms));
}

std::uint32_t cusb_def::ObjWrit(std::uint32_t dst, std::uint32_t dend, std::uint32_t SmartAdd, std::uint32_t total)
{
    link_guard guard = lock_link();
    object_header(usbTxCmd, obj_write);
    musb.set_size_code(block_size_code);
    musb.set_start(dst);
    musb.set_end(dend);
    musb.set_aux(SmartAdd);
    musb.set_total(total);
    const std::uint32_t sum = Get_outBuff32k_checkSum();
    musb.set_checksum(sum);
    if (const auto value = uniform_block_value(sum)) {
        musb.set_uniform(*value);
        return write_uniform_block();
    }
    return write_block_with_data();
}

std::uint32_t cusb_def::ObjWritRet(std::uint32_t timeout_ms)
{
    link_guard guard = lock_link();
    return block_result(timeout_arg(timeout_ms));
}

std::uint32_t cusb_def::ObjRead(std::uint32_t dst, std::uint32_t dend, std::uint32_t total)
{
    link_guard guard = lock_link();
    object_header(usbRxCmd, obj_read);
    musb.set_size_code(block_size_code);
    musb.set_start(dst);
    musb.set_end(dend);
    musb.set_total(total);
    if (!send_header(100)) {
        return 1;
    }
    return object_read_reply(5000);
}

std::uint32_t cusb_def::ObjReadRet(std::uint32_t timeout_ms)
{
    link_guard guard = lock_link();
    return object_read_reply(timeout_arg(timeout_ms));
}

std::uint32_t cusb_def::ObjReadCfg() { return query(obj_read_cfg, reply_check::any); }

std::uint32_t cusb_def::ObjWritCfg() { return ObjWritCfg(std::span<const std::uint8_t>(wusb.cfg_bytes()).first<3>()); }

std::uint32_t cusb_def::ObjWritCfg(std::span<const std::uint8_t, 3> values)
{
    link_guard guard = lock_link();
    object_header(usbTxCmd, obj_write_cfg);
    std::ranges::copy(values, musb.parameters().begin());
    return single_reply_exchange(100, 500, reply_check::pass);
}

std::uint32_t cusb_def::ObjReadID_9F() { return query(obj_read_id_9f, reply_check::any); }

std::uint32_t cusb_def::ObjReadID_90() { return query(obj_read_id_90, reply_check::any); }

std::uint32_t cusb_def::ObjReadUID_4B() { return query(obj_read_uid, reply_check::any); }

std::uint32_t cusb_def::ObjReadPin() { return query(obj_read_pin, reply_check::pass); }

std::uint32_t cusb_def::ObjEraseOtpSecReg_blank()
{
    link_guard guard = lock_link();
    object_header(usbTxCmd, obj_erase_secreg);
    return single_reply_exchange(100, 5000, reply_check::pass);
}

std::uint32_t cusb_def::ObjReadOtpSecReg()
{
    link_guard guard = lock_link();
    secreg_header(usbRxCmd, obj_read_secreg);
    if (!send_header(100)) {
        return 1;
    }
    // The reply is not examined: a programmer that cannot read sends no data.
    if (!read_valid_reply(500)) {
        return 2;
    }
    return moved_whole(read_data(secreg_length, 5000), secreg_length) ? 0 : 3;
}

std::uint32_t cusb_def::ObjWriteOtpSecReg()
{
    link_guard guard = lock_link();
    secreg_header(usbTxCmd, obj_write_secreg);
    musb.set_checksum(Get_outBuff32k_checkSum());
    if (!send_header(100) || !read_valid_reply(100)) {
        return 1;
    }
    if (!moved_exactly(write_data(secreg_length, 200), secreg_length)) {
        return 2;
    }
    return block_result(5000);
}

std::uint32_t reply_chip_id()
{
    return static_cast<std::uint32_t>(inBuff64[parameters_offset]) |
           (static_cast<std::uint32_t>(inBuff64[parameters_offset + 1]) << 8) |
           (static_cast<std::uint32_t>(inBuff64[parameters_offset + 2]) << 16);
}

}  // namespace vnt
