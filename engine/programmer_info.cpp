#include "engine/programmer_info.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/byte_text.h"
#include "core/device_text.h"
#include "core/globals.h"
#include "engine/command_issue.h"
#include "link/cusb.h"
#include "link/link_lock.h"
#include "link/version_reply.h"

namespace vnt {

namespace {

std::string text_at(std::span<const std::uint8_t> reply, std::size_t offset)
{
    return field_text(reply.subspan(offset));
}

}  // namespace

log_lines programmer_info_lines()
{
    const auto status = check_usb_connent_status();
    if (status.status != connection_ready)
        return {*status.refusal};
    std::array<std::uint8_t, 64> reply{};
    {
        link_guard guard = lock_link();
        if (cusb.ReadVersions() != 0)
            return {};
        std::copy_n(inBuff64.begin(), reply.size(), reply.begin());
    }
    clear_version_fill(reply);
    const std::string firmware = text_at(reply, 0) + " = ";
    const std::uint64_t storage = std::uint64_t{load_le32(&reply[16])} + load_le32(&reply[20]);
    return {
        {log_colour::ok, "app type: " + text_at(reply, 32)},
        {log_colour::ok, "Software " + text_at(reply, 54)},
        {log_colour::ok, "Firmware Ver: " + (firmware.size() > 5 ? firmware.substr(5, 4) : std::string())},
        {log_colour::ng, "Memory Size: " + ret_user_flash_size(storage)},
    };
}

}  // namespace vnt
