// The programmer's command set. Every command builds a 64-byte header,
// writes it, reads its replies and moves at most one data phase; it leaves
// the last reply in inBuff64 and incoming data in inBuff32k, and returns 0
// for success or a small code naming the step that failed:
//
//   single-reply commands       1 header write short, 2 no reply, 3 not "Pass "
//                               (register, ID and UID reads take any reply)
//   late-reply partners         1 no reply, 2 not "Pass "
//   ObjWrit, ObjWriteOtpSecReg  1 header short or no acknowledgement,
//                               2 data write short, 3 no result reply, 4 refused
//   ObjRead, ObjReadRet         1 header short, 3 no reply, 4 data phase short
//   ObjReadOtpSecReg            1 header short, 2 no reply, 3 data phase short
//   OptionDownLoad              1 header short or no acknowledgement,
//                               2 data write short, 3 no final reply
//   area writes and reads       1 header short, 2 no reply,
//                               3-6 short data phase of 32, 2, 4, 8 KiB
//
// Chip commands (Obj*) act on the chip as the job block last sent with
// OptionDownLoad describes it; ObjInit opens the chip and ObjUnInit closes it.
// Hold the link lock (link_lock.h) from the command to the last use of its
// reply. Why a command failed is kept by link_failure.h.
#pragma once

#include <cstdint>
#include <span>

namespace vnt {

// Chip sub-commands of group 1 (header byte 28).
enum object_command : std::uint8_t {
    obj_init = 1,
    obj_uninit = 2,
    obj_erase = 3,
    obj_read = 4,
    obj_write = 5,
    obj_read_cfg = 6,
    obj_write_cfg = 7,
    obj_read_id_9f = 8,
    obj_read_pin = 9,
    obj_erase_smart = 12,
    obj_blank = 13,
    obj_read_id_90 = 14,
    obj_erase_secreg = 15,
    obj_read_secreg = 16,
    obj_write_secreg = 17,
    obj_read_uid = 18,
};

// Command groups (header byte 6).
enum command_group : std::uint8_t {
    group_status = 0,
    group_object = 1,
    group_user_erase = 3,
    group_user_read = 4,
    group_user_write = 5,
    group_core_erase = 8,
    group_core_read = 9,
    group_core_write = 10,
    group_work_erase = 11,
    group_work_read = 12,
    group_work_write = 13,
    group_version = 14,
    group_option_download = 15,
    group_reset_to_boot = 17,
    group_reset_to_app = 18,
};

class cusb_def {
public:
    // Binds the library, opens the programmer, selects configuration 1 and
    // claims interface 0; true when the link is open.
    bool Connent();
    // True when a handle was closed, false when the link was closed already.
    bool Close();

    // 0 ready, 1 transfer failed, 2 busy (reply not "Pass ").
    std::uint32_t ReadStatus();
    // 0 when the version reply is in inBuff64 (version_reply.h reads it), 1 transfer failed.
    std::uint32_t ReadVersions();

    std::uint32_t ObjInit();
    std::uint32_t ObjUnInit();

    // Erase, smart erase and blank check run longer than their reply window:
    // a non-zero result means the answer is still to come, and the partner
    // reads it with the given timeout.
    std::uint32_t ObjErase();
    std::uint32_t ObjEraseSmart();
    std::uint32_t ObjBlank();
    std::uint32_t ObjEraseWaitRet(std::uint32_t timeout_ms);
    std::uint32_t ObjEraseSmartRet(std::uint32_t timeout_ms);
    std::uint32_t ObjBlankRet(std::uint32_t timeout_ms);

    // One 32 KiB block from outBuff32k; a block of one repeated 0xFF or 0x00
    // goes without its data phase, a refused block is sent once more.
    std::uint32_t ObjWrit(std::uint32_t dst, std::uint32_t dend, std::uint32_t SmartAdd, std::uint32_t total);
    std::uint32_t ObjWritRet(std::uint32_t timeout_ms);
    // One 32 KiB block into inBuff32k.
    std::uint32_t ObjRead(std::uint32_t dst, std::uint32_t dend, std::uint32_t total);
    std::uint32_t ObjReadRet(std::uint32_t timeout_ms);

    std::uint32_t ObjReadCfg();
    // Sends the register values of the job block (wusb bytes 80-82).
    std::uint32_t ObjWritCfg();
    // Sends the given values instead, leaving the job block alone.
    std::uint32_t ObjWritCfg(std::span<const std::uint8_t, 3> values);
    std::uint32_t ObjReadID_9F();
    std::uint32_t ObjReadID_90();
    std::uint32_t ObjReadUID_4B();
    std::uint32_t ObjReadPin();

    std::uint32_t ObjEraseOtpSecReg_blank();
    // 8 KiB of security registers into inBuff32k.
    std::uint32_t ObjReadOtpSecReg();
    // The first 8 KiB of outBuff32k; the checksum covers all 32 KiB.
    std::uint32_t ObjWriteOtpSecReg();

    // Sends the 2048 bytes of wusb as the current job.
    std::uint32_t OptionDownLoad();
    std::uint32_t SystemResetToBoot();
    std::uint32_t SystemResetToApp();

    // Programmer memory areas (area_transfer.h), one block at a time.
    std::uint32_t UserErase(std::uint32_t dst, std::uint32_t dend);
    std::uint32_t CoreErase(std::uint32_t dst, std::uint32_t dend);
    std::uint32_t WorkErase(std::uint32_t dst, std::uint32_t dend);
    std::uint32_t CoreWrit(std::uint32_t dst, std::uint32_t dend, std::uint32_t total);
    std::uint32_t WorkWrit(std::uint32_t dst, std::uint32_t dend, std::uint32_t total);
    std::uint32_t CoreRead(std::uint32_t dst, std::uint32_t dend, std::uint32_t total);
    std::uint32_t WorkRead(std::uint32_t dst, std::uint32_t dend, std::uint32_t total);
    // User area: 32 KiB from outBuff32k, uniform blocks without data phase.
    std::uint32_t UserWrit(std::uint32_t dst, std::uint32_t dend, std::uint32_t total);
    // User area: 32 KiB into inBuff32k, or a 64-byte uniform reply expanded.
    std::uint32_t UserRead(std::uint32_t dst, std::uint32_t dend, std::uint32_t total);
};

extern cusb_def cusb;

// The 24-bit chip ID of an ID reply in inBuff64: byte 34 * 65536 + byte 33 *
// 256 + byte 32; no_chip_id means the programmer could read no ID.
std::uint32_t reply_chip_id();
inline constexpr std::uint32_t no_chip_id = 0xFFFFFE;

}  // namespace vnt
