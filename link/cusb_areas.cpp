// Programmer memory areas as cusb_def methods; the user area's own block
// transfers.
#include <algorithm>

#include "core/globals.h"
#include "link/area_transfer.h"
#include "link/command_exchange.h"
#include "link/cusb.h"
#include "link/link_failure.h"
#include "link/link_lock.h"
#include "link/packet.h"
#include "link/transport.h"

namespace vnt {

// These wrappers only choose the area: Core means the firmware area and Work the work area, both
// handled by area_transfer.cpp.
std::uint32_t cusb_def::UserErase(std::uint32_t dst, std::uint32_t dend) { return UserErase1(dst, dend); }

std::uint32_t cusb_def::CoreErase(std::uint32_t dst, std::uint32_t dend) { return CoreErase1(dst, dend); }

std::uint32_t cusb_def::WorkErase(std::uint32_t dst, std::uint32_t dend) { return CoreWorkErase1(dst, dend); }

std::uint32_t cusb_def::CoreWrit(std::uint32_t dst, std::uint32_t dend, std::uint32_t total)
{
    return CoreWrit1(dst, dend, total, area_firmware);
}

std::uint32_t cusb_def::WorkWrit(std::uint32_t dst, std::uint32_t dend, std::uint32_t total)
{
    return CoreWrit1(dst, dend, total, area_work);
}

std::uint32_t cusb_def::CoreRead(std::uint32_t dst, std::uint32_t dend, std::uint32_t total)
{
    return CoreRead1(dst, dend, total, area_firmware);
}

std::uint32_t cusb_def::WorkRead(std::uint32_t dst, std::uint32_t dend, std::uint32_t total)
{
    return CoreRead1(dst, dend, total, area_work);
}

std::uint32_t cusb_def::UserWrit(std::uint32_t dst, std::uint32_t dend, std::uint32_t total)
{
    link_guard guard = lock_link();
    block_header(usbTxCmd, group_user_write, dst, dend, total);
    // The sum of the whole outBuff32k is sent as the checksum. When uniform_block_value finds a
    // value for this sum, the header carries that value and the data phase is skipped.
    const std::uint32_t sum = Get_outBuff32k_checkSum();
    musb.set_checksum(sum);
    const auto value = uniform_block_value(sum);
    if (value) {
        musb.set_uniform(*value);
    }
    if (!send_header(100)) {
        return 1;
    }
    // The data follows the header at once, without an acknowledgement.
    if (!value && !moved_exactly(write_data(block_size, 200), block_size)) {
        return 2;
    }
    if (!read_valid_reply(1000)) {
        return 3;
    }
    // 4 when a valid reply came but was not "Pass ".
    return reply_accepted() ? 0 : 4;
}

std::uint32_t cusb_def::UserRead(std::uint32_t dst, std::uint32_t dend, std::uint32_t total)
{
    link_guard guard = lock_link();
    block_header(usbRxCmd, group_user_read, dst, dend, total);
    if (!send_header(100)) {
        return 1;
    }
    // Either 64 or 65 bytes counts as a reply; any other count is recorded before returning 2.
    if (const int received = read_reply(500); received != 64 && received != 65) {
        note_transfer_failure(received);
        return 2;
    }
    // Asks for a whole block; exactly packet_size bytes means the programmer sent a uniform reply
    // in place of the data.
    const int received = read_data(block_size, 10000);
    if (received == static_cast<int>(packet_size)) {
        // A uniform block comes as a 64-byte reply in place of its data.
        std::copy_n(inBuff32k.begin(), packet_size, inBuff64.begin());
        if (inBuff64[uniform_flag_offset] != 1) {
            note_link_failure(link_failure::refused);
            return 3;
        }
        // Spreads the value byte over all of inBuff32k, so the caller sees a full block either
        // way.
        inBuff32k_Fill(inBuff64[uniform_value_offset]);
        return 0;
    }
    // Any other count short of the whole block returns 3, the same code as a refused uniform
    // reply.
    return moved_whole(received, block_size) ? 0 : 3;
}

}  // namespace vnt
