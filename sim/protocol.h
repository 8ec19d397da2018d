// The programmer's side of the wire protocol: packet tags, command groups,
// chip command codes and the programmer's memory map.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vnt::sim {

using tag_bytes = std::array<std::uint8_t, 6>;
inline constexpr tag_bytes tx_tag{'T', 'x', 'C', 'm', 'd', 0};
inline constexpr tag_bytes rx_tag{'R', 'x', 'C', 'm', 'd', 0};
inline constexpr tag_bytes status_tag{'S', 't', 'a', 't', 'u', 0};
inline constexpr tag_bytes pass_tag{'P', 'a', 's', 's', ' ', 0};
// Replies that are not "Pass ": a refused command and a busy programmer.
inline constexpr tag_bytes fail_tag{'F', 'a', 'i', 'l', ' ', 0};
inline constexpr tag_bytes busy_tag{'B', 'u', 's', 'y', ' ', 0};

inline constexpr std::size_t packet_size = 64;
inline constexpr std::size_t block_size = 32768;
inline constexpr std::size_t job_block_size = 2048;
inline constexpr std::size_t secreg_phase_size = 8192;

inline constexpr int out_endpoint = 0x01;
inline constexpr int in_endpoint = 0x81;

// Header field offsets.
namespace hdr {
inline constexpr std::size_t group = 6, size_code = 7, start = 8, end = 12, aux = 16, total = 20, checksum = 24,
                             object_command = 28, uniform_flag = 29, uniform_value = 30, params = 32;
}

// Every command the programmer knows, by name (also the names of fault selectors).
enum class command : std::uint8_t {
    status,
    version,
    init,
    uninit,
    erase,
    read,
    write,
    read_cfg,
    write_cfg,
    id_9f,
    pins,
    smart_erase,
    blank,
    id_90,
    secreg_erase,
    secreg_read,
    secreg_write,
    uid,
    user_erase,
    user_read,
    user_write,
    core_erase,
    core_read,
    core_write,
    work_erase,
    work_read,
    work_write,
    job_download,
    job_upload,
    reset_boot,
    reset_app,
    unknown,
};

std::string_view command_name(command c);
std::optional<command> command_from_name(std::string_view name);
// The command a 64-byte header asks for.
command classify_header(std::span<const std::uint8_t, packet_size> header);

// The programmer's own flash: boot loader, stand-alone job areas and firmware.
inline constexpr std::uint32_t flash_base = 0x08000000;
inline constexpr std::uint32_t flash_size = 0x80000;
inline constexpr std::uint32_t app_area = 0x08010000;
inline constexpr std::uint32_t core_area = 0x08040000;
inline constexpr std::uint32_t core_area_size = 0x20000;
// Version digits inside a core image: hundreds, tens, units.
inline constexpr std::uint32_t core_version_offset = 0x1FFF4;

}  // namespace vnt::sim
