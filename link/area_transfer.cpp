/*
 * Sends and fetches blocks of the programmer's firmware, work and user areas. Each call takes the
 * link lock, builds a header in musb and exchanges one reply through single_reply_exchange. Then,
 * for the four known block sizes only, it moves a data phase out of outBuff32k or into inBuff32k.
 * The size code that block_header writes picks both the data length and the result code returned
 * when that phase falls short. Any other size sends the header alone.
 */
#include "link/area_transfer.h"

#include <optional>
#include <span>

#include "core/checksum.h"
#include "core/globals.h"
#include "link/command_exchange.h"
#include "link/cusb.h"
#include "link/link_lock.h"
#include "link/packet.h"
#include "link/transport.h"

namespace vnt {
namespace {

constexpr int area_data_timeout_ms = 2000;

struct area_groups {
    command_group write;
    command_group read;
};

// Firmware, and any value outside the three enumerators, falls through to the core write and read
// groups.
area_groups groups_of(area_select core)
{
    switch (core) {
    case area_work: return {group_work_write, group_work_read};
    case area_user: return {group_user_write, group_user_read};
    case area_firmware: break;
    }
    return {group_core_write, group_core_read};
}

// The data phase of an area block and the result code when it falls short.
struct area_data_phase {
    std::size_t length;
    std::uint32_t short_result;
};

// The size code is the block length in KiB, and each known length has its own short result from 3
// to 6, so a caller can tell which size fell short. Example: dend - dst = 0x2000 gives code 8, a
// length of 8192 and result 6.
std::optional<area_data_phase> data_phase_of(std::uint8_t size_code)
{
    switch (size_code) {
    case 32: return area_data_phase{32768, 3};
    case 2: return area_data_phase{2048, 4};
    case 4: return area_data_phase{4096, 5};
    case 8: return area_data_phase{8192, 6};
    default: return std::nullopt;
    }
}

// The erase window goes into start and end, and a result of 0 needs a "Pass " reply within
// reply_timeout_ms.
std::uint32_t area_erase(command_group group, std::uint32_t dst, std::uint32_t dend, int reply_timeout_ms)
{
    link_guard guard = lock_link();
    musb.begin(usbTxCmd);
    musb.set_group(group);
    musb.set_start(dst);
    musb.set_end(dend);
    return single_reply_exchange(100, reply_timeout_ms, reply_check::pass);
}

// Only 32 KiB and 2 KiB blocks carry a checksum.
std::uint32_t area_checksum(std::uint8_t size_code)
{
    // Views the whole 32 KiB send buffer, so a 2 KiB block sums only its first 2048 bytes, and 4
    // and 8 KiB blocks go with a checksum of 0.
    const std::span<const std::uint8_t> block(outBuff32k);
    switch (size_code) {
    case 32: return signed_byte_sum(block);
    case 2: return signed_byte_sum(block.first(2048));
    default: return 0;
    }
}

}  // namespace

std::uint32_t UserErase1(std::uint32_t dst, std::uint32_t dend)
{
    return area_erase(group_user_erase, dst, dend, 1000);
}

std::uint32_t CoreErase1(std::uint32_t dst, std::uint32_t dend)
{
    return area_erase(group_core_erase, dst, dend, 2000);
}

std::uint32_t CoreWorkErase1(std::uint32_t dst, std::uint32_t dend)
{
    return area_erase(group_work_erase, dst, dend, 2000);
}

std::uint32_t CoreWrit1(std::uint32_t dst, std::uint32_t dend, std::uint32_t total, area_select core)
{
    link_guard guard = lock_link();
    block_header(usbTxCmd, groups_of(core).write, dst, dend, total);
    // Set after block_header so that it reads the size code just written from the span.
    musb.set_checksum(area_checksum(musb.size_code()));
    // The reply to the header has to arrive but is not examined.
    if (const std::uint32_t result = single_reply_exchange(100, 300, reply_check::any); result != 0) {
        return result;
    }
    if (const auto phase = data_phase_of(musb.size_code())) {
        // A failed or short write returns that size's code at once; no reply is read after the
        // data phase.
        if (!moved_exactly(write_data(phase->length, area_data_timeout_ms), phase->length)) {
            return phase->short_result;
        }
    }
    return 0;
}

std::uint32_t CoreRead1(std::uint32_t dst, std::uint32_t dend, std::uint32_t total, area_select core)
{
    link_guard guard = lock_link();
    block_header(usbRxCmd, groups_of(core).read, dst, dend, total);
    // The reply has to arrive, but its content is not checked before the data is read.
    if (const std::uint32_t result = single_reply_exchange(100, 1000, reply_check::any); result != 0) {
        return result;
    }
    if (const auto phase = data_phase_of(musb.size_code())) {
        if (!moved_whole(read_data(phase->length, area_data_timeout_ms), phase->length)) {
            return phase->short_result;
        }
    }
    return 0;
}

}  // namespace vnt
