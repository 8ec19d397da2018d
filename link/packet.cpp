/*
 * Assembles command headers in the shared musb record, tests replies for the "Pass " tag, sums
 * outBuff32k, and recognises the two uniform blocks whose data phase can be left out.
 */
#include "link/packet.h"

#include <algorithm>
#include <cstring>

#include "core/checksum.h"
#include "core/globals.h"

namespace vnt {

musb_def musb;

void musb_def::begin(const packet_tag& tag)
{
    // Zeroing first keeps fields set by the previous command out of this header.
    clear();
    std::memcpy(data(), tag.data(), tag.size());
}

bool is_pass_reply(std::span<const std::uint8_t> reply)
{
    // A reply shorter than the six tag bytes is never a pass.
    return reply.size() >= usbOkCmd.size() && std::equal(usbOkCmd.begin(), usbOkCmd.end(), reply.begin());
}

std::uint32_t Get_outBuff32k_checkSum() { return byte_sum(outBuff32k); }

std::optional<std::uint8_t> uniform_block_value(std::uint32_t checksum)
{
    // Each sum fits only one block: 0 needs every byte 0, and 0x7F8000 = 32768 × 255 needs every
    // byte 0xFF.
    if (checksum == all_ff_block_sum) {
        return 0xFF;
    }
    if (checksum == all_zero_block_sum) {
        return 0x00;
    }
    return std::nullopt;
}

void inBuff32k_Fill(std::uint8_t value) { std::fill_n(inBuff32k.begin(), block_size, value); }

}  // namespace vnt
