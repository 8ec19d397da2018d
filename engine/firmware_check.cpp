/*
 * Reads the programmer's version reply and compares it with the loaded core image, and with the
 * application name the selected chip needs. Both checks take the link lock for the query. Both
 * treat a missing connection or a failed query as nothing to do. The version check copies the
 * reply out of the shared input buffer while the lock is still held.
 */
#include "engine/firmware_check.h"

#include <algorithm>
#include <array>

#include "core/globals.h"
#include "engine/engine_state.h"
#include "link/cusb.h"
#include "link/link_lock.h"
#include "link/version_reply.h"

namespace vnt {

namespace {

// Positions in mainCore_buff where the image keeps its version as three raw digit values rather
// than ASCII, hundreds at the highest address.
constexpr std::size_t file_version_hundreds = 0x1FFF6;
constexpr std::size_t file_version_tens = 0x1FFF5;
constexpr std::size_t file_version_units = 0x1FFF4;
// Byte positions in the 64-byte version reply: the edition letter, and the start of the
// application name.
constexpr std::size_t reply_edition = 3;
constexpr std::size_t reply_app_name = 32;

int digit(std::uint8_t c) { return static_cast<int>(c) - '0'; }

}  // namespace

std::uint32_t comp_main_core_updta_download(std::string& current, std::string& file)
{
    if (UsbConnectStatus != 1)
        return firmware_current;
    std::array<std::uint8_t, 64> reply{};
    {
        link_guard guard = lock_link();
        if (cusb.ReadStatus() != 0 || cusb.ReadVersions() != 0)
            return firmware_current;
        std::copy_n(inBuff64.begin(), reply.size(), reply.begin());
    }
    const char edition = static_cast<char>(reply[reply_edition]);
    // Reply bytes 5, 7 and 8 hold the digits as ASCII, skipping byte 6; '1', '0' and '3' there
    // give 103.
    const int programmer_version = digit(reply[5]) * 100 + digit(reply[7]) * 10 + digit(reply[8]);
    current = {static_cast<char>(reply[5]), static_cast<char>(reply[7]), static_cast<char>(reply[8])};

    const std::uint8_t h = mainCore_buff[file_version_hundreds];
    const std::uint8_t t = mainCore_buff[file_version_tens];
    const std::uint8_t u = mainCore_buff[file_version_units];
    const int file_version = h * 100 + t * 10 + u;
    file = {static_cast<char>('0' + h), static_cast<char>('0' + t), static_cast<char>('0' + u)};

    // Set before the edition test: any reply turns offline storage on, and only edition 'N' turns
    // it off again.
    offLineDownLoad_isOn_Falg = 1;
    if (edition == 'N') {
        offLineDownLoad_isOn_Falg = 0;
        return firmware_current;
    }
    // Only edition 'H' is compared by version; any letter other than 'N' or 'H' is reported
    // locked, whatever the numbers.
    if (edition != 'H')
        return firmware_locked;
    // Only a strictly newer file offers an update: file 104 against programmer 103 gives
    // firmware_newer_file, and equal versions give firmware_current.
    return file_version > programmer_version ? firmware_newer_file : firmware_current;
}

std::uint32_t comp_app_download()
{
    if (UsbConnectStatus != 1)
        return 0;
    link_guard guard = lock_link();
    if (cusb.ReadStatus() != 0 || cusb.ReadVersions() != 0)
        return 0;
    clear_version_fill(std::span(inBuff64).first(64));
    const auto field = devi.app_file();
    // The expected name ends at its first zero byte or at the field's end. Only that many reply
    // bytes from offset 32 are compared, so anything after the name is ignored.
    const auto name_end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return std::equal(field.begin(), name_end, &inBuff64[reply_app_name]) ? 0 : 1;
}

}  // namespace vnt
