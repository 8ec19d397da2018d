/*
 * Asks the programmer for its version reply and turns it into four log lines: application type,
 * software text, firmware version and storage size. A refused connection check, a failed
 * ReadVersions or a fault in the reply check each returns early with answered false. The reply is
 * copied out of the shared input buffer while the link lock is held, so the parsing after it runs
 * without the lock.
 */
#include "engine/programmer_info.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/byte_text.h"
#include "core/device_text.h"
#include "core/globals.h"
#include "engine/command_issue.h"
#include "engine/texts.h"
#include "link/cusb.h"
#include "link/link_lock.h"
#include "link/version_reply.h"

namespace vnt {

namespace {

std::string text_at(std::span<const std::uint8_t> reply, std::size_t offset)
{
    return field_text(reply.subspan(offset));
}

programmer_info no_version(const bi_text& why) { return {false, {}, std::string(pick(why))}; }

}  // namespace

programmer_info read_programmer_info()
{
    const auto status = check_usb_connent_status();
    if (status.status != connection_ready)
        return {false, {*status.refusal}, {}};
    std::array<std::uint8_t, 64> reply{};
    {
        link_guard guard = lock_link();
        if (cusb.ReadVersions() != 0)
            return no_version(txt::no_version_reply);
        std::copy_n(inBuff64.begin(), reply.size(), reply.begin());
    }
    switch (check_version_reply(read_version_reply(reply))) {
    case version_fault::no_version_number: return no_version(txt::no_version_number);
    case version_fault::no_edition_letter: return no_version(txt::no_edition_letter);
    case version_fault::none: break;
    }
    clear_version_fill(reply);
    // Characters 5 to 8 of this text become the firmware version line below.
    const std::string firmware = text_at(reply, 0) + " = ";
    // Storage is the sum of the little-endian 32-bit words at bytes 16 and 20, widened first so
    // the sum cannot wrap; 0x00800000 plus 0x00800000 gives 16 MiB.
    const std::uint64_t storage = std::uint64_t{load_le32(&reply[16])} + load_le32(&reply[20]);
    return {true,
            {
                {log_colour::ok, "app type: " + text_at(reply, 32)},
                {log_colour::ok, "Software " + text_at(reply, 54)},
                {log_colour::ok, "Firmware Ver: " + firmware.substr(5, 4)},
                {log_colour::ng, "Memory Size: " + ret_user_flash_size(storage)},
            },
            {}};
}

}  // namespace vnt
