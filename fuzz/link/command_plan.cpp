#include "fuzz/link/command_plan.h"

#include <algorithm>
#include <cstddef>

#include "core/globals.h"
#include "fuzz/support/fuzz_check.h"
#include "link/area_transfer.h"
#include "link/cusb.h"
#include "link/link_lock.h"
#include "link/packet.h"
#include "link/region_transfer.h"
#include "link/transport.h"
#include "link/version_reply.h"

namespace vnt::fuzz {
namespace {

// Length of the object, user and firmware-area reads and of the object write, and the span checked
// for a uniform fill.
constexpr std::uint32_t block = 32768;
// Time-out handed to every late partner call (the Ret functions).
constexpr std::uint32_t late_timeout_ms = 1000;

void require_result(std::uint32_t result, std::uint32_t highest, const char* command)
{
    require(result <= highest, command);
}

// A block reported as read either came whole or was announced uniform.
void require_block_read(const fake_usb_control& usb, std::size_t length, bool uniform_allowed)
{
    // The flag byte must be exactly 1, and it counts only when the caller allows a uniform answer
    // for this command.
    const bool announced_uniform = uniform_allowed && inBuff64[uniform_flag_offset] == 1;
    if (announced_uniform) {
        const std::uint8_t value = inBuff64[uniform_value_offset];
        require(std::all_of(inBuff32k.begin(), inBuff32k.begin() + block, [&](std::uint8_t b) { return b == value; }),
                "a uniform block is filled with its value");
        return;
    }
    // The read must have asked for one byte more than the block, e.g. 32769 for a 32768-byte
    // block, and data_phase_complete must accept the count it returned.
    const last_read r = usb.last();
    require(r.size == static_cast<int>(length + 1) && data_phase_complete(r.count, length),
            "a block reported as read arrived whole");
}

void read_versions()
{
    if (cusb.ReadVersions() != 0) {
        return;
    }
    const version_reply v = read_version_reply(inBuff64);
    require(v.text.size() <= packet_size && v.version.size() == 4 && v.app_firmware_name.size() <= 22 &&
                v.software_text.size() <= 10,
            "the version fields stay within the reply");
    clear_version_fill(std::span(inBuff64).first(packet_size));
}

// The first step may return 0 to 3. Any non-zero value hands over to the partner, whose result
// must be 0 to 2. For example, ObjBlank returning 1 leads to ObjBlankRet(1000).
void late(std::uint32_t first, std::uint32_t (cusb_def::*partner)(std::uint32_t), const char* command)
{
    require_result(first, 3, command);
    if (first != 0) {
        require_result((cusb.*partner)(late_timeout_ms), 2, command);
    }
}

void object_read(const fake_usb_control& usb)
{
    const std::uint32_t result = cusb.ObjRead(0, block, block);
    // Unlike the other reads, 2 is not an accepted ObjRead result.
    require(result == 0 || result == 1 || result == 3 || result == 4, "ObjRead result");
    if (result == 0) {
        require_block_read(usb, block, true);
    }
}

void object_read_late(const fake_usb_control& usb)
{
    const std::uint32_t result = cusb.ObjReadRet(late_timeout_ms);
    require(result == 0 || result == 3 || result == 4, "ObjReadRet result");
    if (result == 0) {
        require_block_read(usb, block, true);
    }
}

void user_read(const fake_usb_control& usb)
{
    const std::uint32_t result = cusb.UserRead(0, block, block);
    require_result(result, 3, "UserRead result");
    if (result == 0) {
        // A 64-byte answer in place of the data announces a uniform block.
        require_block_read(usb, block, usb.last().count == static_cast<int>(packet_size));
    }
}

void area_read(const fake_usb_control& usb, std::uint32_t length, area_select area)
{
    // Area reads may return up to 6, and they never accept a uniform answer, so success always
    // needs a whole data phase.
    const std::uint32_t result = CoreRead1(0, length, length, area);
    require_result(result, 6, "CoreRead1 result");
    if (result == 0) {
        require_block_read(usb, length, false);
    }
}

void secreg_read(const fake_usb_control& usb)
{
    // The last bulk read must therefore have asked for 8193 bytes.
    constexpr std::size_t secreg_length = 8192;
    const std::uint32_t result = cusb.ObjReadOtpSecReg();
    require_result(result, 3, "ObjReadOtpSecReg result");
    if (result == 0) {
        require_block_read(usb, secreg_length, false);
    }
}

// A 0xFF block, a 0x00 block (both sent without data) or a block of data.
void object_write(std::uint8_t choice)
{
    // Choice 0 fills with 0xFF and choice 1 with 0x00. A larger choice fills with itself and sets
    // the first byte to its complement, so the block is not uniform. For example, choice 2 gives
    // 0xFD followed by 0x02 bytes.
    const std::uint8_t fill = choice == 0 ? 0xFF : choice == 1 ? 0x00 : choice;
    std::fill(outBuff32k.begin(), outBuff32k.end(), fill);
    if (choice > 1) {
        outBuff32k[0] = static_cast<std::uint8_t>(~choice);
    }
    const std::uint32_t result = cusb.ObjWrit(0, block, 0, block);
    require_result(result, 4, "ObjWrit result");
    // Result 3 means the write finishes late, so its outcome is polled with ObjWritRet.
    if (result == 3) {
        require_result(cusb.ObjWritRet(late_timeout_ms), 4, "ObjWritRet result");
    }
}

// Must match the number of cases below, 0 to 20.
constexpr std::uint8_t command_count = 21;

void run_command(std::uint8_t code, const fake_usb_control& usb)
{
    // Every byte names a command. Plan bytes 16, 37 and 58 all reach case 16, with choices 0, 1
    // and 2.
    switch (code % command_count) {
    case 0: require_result(cusb.ReadStatus(), 2, "ReadStatus result"); break;
    case 1: read_versions(); break;
    case 2:
        require_result(cusb.ObjReadID_9F(), 3, "ObjReadID_9F result");
        // The ID is checked whatever ObjReadID_9F returned.
        require(reply_chip_id() <= 0xFFFFFF, "an ID has 24 bits");
        break;
    case 3: require_result(cusb.ObjReadID_90(), 3, "ObjReadID_90 result"); break;
    case 4: require_result(cusb.ObjReadUID_4B(), 3, "ObjReadUID_4B result"); break;
    case 5: late(cusb.ObjBlank(), &cusb_def::ObjBlankRet, "ObjBlank result"); break;
    case 6: late(cusb.ObjErase(), &cusb_def::ObjEraseWaitRet, "ObjErase result"); break;
    case 7: late(cusb.ObjEraseSmart(), &cusb_def::ObjEraseSmartRet, "ObjEraseSmart result"); break;
    case 8: object_read(usb); break;
    case 9: object_read_late(usb); break;
    case 10: user_read(usb); break;
    case 11: area_read(usb, block, area_firmware); break;
    case 12: area_read(usb, 2048, area_work); break;
    case 13: secreg_read(usb); break;
    case 14: require_result(cusb.ObjInit(), 3, "ObjInit result"); break;
    case 15: require_result(cusb.OptionDownLoad(), 3, "OptionDownLoad result"); break;
    case 16: object_write(static_cast<std::uint8_t>(code / command_count)); break;
    case 17:
        require_result(cusb.ObjReadPin(), 3, "ObjReadPin result");
        require_result(cusb.ObjReadCfg(), 3, "ObjReadCfg result");
        break;
    case 18: require_result(usb_Read_app_option(offline_option_address, {}), 6, "usb_Read_app_option result"); break;
    case 19: require_result(usb_Read_app({}), 6, "usb_Read_app result"); break;
    case 20: area_read(usb, 8192, area_user); break;
    }
}

}  // namespace

void run_plan(std::span<const std::uint8_t> plan, const fake_usb_control& usb)
{
    // The guard keeps the link locked until every command of the plan has run.
    const link_guard guard = lock_link();
    for (const std::uint8_t command : plan) {
        run_command(command, usb);
    }
}

}  // namespace vnt::fuzz
