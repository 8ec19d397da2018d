// Job block download and the two programmer resets.
#include <algorithm>

#include "core/globals.h"
#include "link/command_exchange.h"
#include "link/cusb.h"
#include "link/link_lock.h"
#include "link/packet.h"
#include "link/transport.h"

namespace vnt {
namespace {

constexpr std::uint8_t job_block_size_code = 2;

std::uint32_t reset(command_group group)
{
    link_guard guard = lock_link();
    musb.begin(usbTxCmd);
    musb.set_group(group);
    return single_reply_exchange(100, 300, reply_check::pass);
}

}  // namespace

std::uint32_t cusb_def::OptionDownLoad()
{
    link_guard guard = lock_link();
    musb.begin(usbTxCmd);
    musb.set_group(group_option_download);
    musb.set_size_code(job_block_size_code);
    std::ranges::copy(wusb.bytes(), outBuff32k.begin());
    if (!send_header(100) || !read_valid_reply(300)) {
        return 1;
    }
    if (!moved_exactly(write_data(wusb_def::record_size, 500), wusb_def::record_size)) {
        return 2;
    }
    // The final reply only has to arrive; the programmer keeps the block either way.
    return read_valid_reply(500) ? 0 : 3;
}

std::uint32_t cusb_def::SystemResetToBoot() { return reset(group_reset_to_boot); }

std::uint32_t cusb_def::SystemResetToApp() { return reset(group_reset_to_app); }

}  // namespace vnt
