/*
 * Converts between commands and their names, and decodes a 64-byte header into a command from its
 * tag, group byte and object-command byte, rejecting a tag whose direction does not match.
 */
#include "sim/protocol.h"

#include <algorithm>
#include <utility>

namespace vnt::sim {

namespace {

// The one table behind both lookups, searched linearly in each direction.
constexpr std::pair<command, std::string_view> names[] = {
    {command::status, "status"},
    {command::version, "version"},
    {command::init, "init"},
    {command::uninit, "uninit"},
    {command::erase, "erase"},
    {command::read, "read"},
    {command::write, "write"},
    {command::read_cfg, "read-cfg"},
    {command::write_cfg, "write-cfg"},
    {command::id_9f, "id9f"},
    {command::pins, "pins"},
    {command::smart_erase, "smart-erase"},
    {command::blank, "blank"},
    {command::id_90, "id90"},
    {command::secreg_erase, "secreg-erase"},
    {command::secreg_read, "secreg-read"},
    {command::secreg_write, "secreg-write"},
    {command::uid, "uid"},
    {command::user_erase, "user-erase"},
    {command::user_read, "user-read"},
    {command::user_write, "user-write"},
    {command::core_erase, "core-erase"},
    {command::core_read, "core-read"},
    {command::core_write, "core-write"},
    {command::work_erase, "work-erase"},
    {command::work_read, "work-read"},
    {command::work_write, "work-write"},
    {command::job_download, "job-download"},
    {command::job_upload, "job-upload"},
    {command::reset_boot, "reset-boot"},
    {command::reset_app, "reset-app"},
    {command::unknown, "unknown"},
};

// Indexed by the object-command byte when the group is 1; unused codes map to unknown.
constexpr command object_commands[] = {
    command::unknown,      command::init,        command::uninit,       command::erase, command::read,
    command::write,        command::read_cfg,    command::write_cfg,    command::id_9f, command::pins,
    command::unknown,      command::unknown,     command::smart_erase,  command::blank, command::id_90,
    command::secreg_erase, command::secreg_read, command::secreg_write, command::uid,
};

// Indexed by the group byte. Group 1 is handled before this table is used, and group 0 is
// excluded.
constexpr command group_commands[] = {
    command::status,       command::unknown,    command::unknown,    command::user_erase, command::user_read,
    command::user_write,   command::unknown,    command::unknown,    command::core_erase, command::core_read,
    command::core_write,   command::work_erase, command::work_read,  command::work_write, command::version,
    command::job_download, command::job_upload, command::reset_boot, command::reset_app,
};

// These commands send data to the host, so their headers must carry the RxCmd tag.
bool receives_data(command c)
{
    switch (c) {
    case command::version:
    case command::read:
    case command::read_cfg:
    case command::id_9f:
    case command::pins:
    case command::id_90:
    case command::secreg_read:
    case command::uid:
    case command::user_read:
    case command::core_read:
    case command::work_read:
    case command::job_upload: return true;
    default: return false;
    }
}

}  // namespace

std::string_view command_name(command c)
{
    for (const auto& [value, name] : names)
        if (value == c)
            return name;
    return "unknown";
}

std::optional<command> command_from_name(std::string_view name)
{
    for (const auto& [value, text] : names)
        if (text == name)
            return value;
    return std::nullopt;
}

command classify_header(std::span<const std::uint8_t, packet_size> header)
{
    // A status tag ends decoding at once; group bytes are read only under a TxCmd or RxCmd tag.
    const auto tag = header.first<6>();
    if (std::equal(tag.begin(), tag.end(), status_tag.begin()))
        return command::status;
    if (!std::equal(tag.begin(), tag.end(), tx_tag.begin()) && !std::equal(tag.begin(), tag.end(), rx_tag.begin()))
        return command::unknown;
    const std::uint8_t group = header[hdr::group];
    command c = command::unknown;
    if (group == 1) {
        const std::uint8_t code = header[hdr::object_command];
        c = code < std::size(object_commands) ? object_commands[code] : command::unknown;
    } else if (group != 0 && group < std::size(group_commands)) {
        c = group_commands[group];
    }
    // The tag must match the direction: "RxCmd" when the host receives data.
    const bool rx = std::equal(tag.begin(), tag.end(), rx_tag.begin());
    // Example: an RxCmd tag with group 1 and object byte 4 gives read, which receives data, so
    // read is returned; the same header tagged TxCmd gives unknown.
    return rx == receives_data(c) ? c : command::unknown;
}

}  // namespace vnt::sim
