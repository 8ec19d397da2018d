// Packet framing: the 64-byte command header, the tags, the reply test and
// the two block checksums.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/le_record.h"

namespace vnt {

// Header tags and the positive reply, 6 bytes each with the terminating zero.
using packet_tag = std::array<std::uint8_t, 6>;
inline constexpr packet_tag usbTxCmd{'T', 'x', 'C', 'm', 'd', 0};
inline constexpr packet_tag usbRxCmd{'R', 'x', 'C', 'm', 'd', 0};
inline constexpr packet_tag usbStCmd{'S', 't', 'a', 't', 'u', 0};
inline constexpr packet_tag usbOkCmd{'P', 'a', 's', 's', ' ', 0};

// Offsets shared by headers and replies.
inline constexpr std::size_t uniform_flag_offset = 29;
inline constexpr std::size_t uniform_value_offset = 30;
inline constexpr std::size_t parameters_offset = 32;

// Sums of a uniform 32 KiB block under the unsigned checksum.
inline constexpr std::uint32_t all_ff_block_sum = 0x7F8000;
inline constexpr std::uint32_t all_zero_block_sum = 0;

// The command header as it is assembled, multi-byte fields little-endian.
class musb_def : public le_record<64> {
public:
    // Clears all 64 bytes and puts the tag in bytes 0-5.
    void begin(const packet_tag& tag);

    std::uint8_t group() const { return u8(6); }
    void set_group(std::uint8_t v) { put_u8(6, v); }
    // Length of the data phase in KiB.
    std::uint8_t size_code() const { return u8(7); }
    void set_size_code(std::uint8_t v) { put_u8(7, v); }
    std::uint32_t start() const { return u32(8); }
    void set_start(std::uint32_t v) { put_u32(8, v); }
    // Exclusive end address.
    std::uint32_t end() const { return u32(12); }
    void set_end(std::uint32_t v) { put_u32(12, v); }
    // Second address or length, per command.
    std::uint32_t aux() const { return u32(16); }
    void set_aux(std::uint32_t v) { put_u32(16, v); }
    std::uint32_t total() const { return u32(20); }
    void set_total(std::uint32_t v) { put_u32(20, v); }
    std::uint32_t checksum() const { return u32(24); }
    void set_checksum(std::uint32_t v) { put_u32(24, v); }
    std::uint8_t object_command() const { return u8(28); }
    void set_object_command(std::uint8_t v) { put_u8(28, v); }
    std::uint8_t uniform_flag() const { return u8(uniform_flag_offset); }
    std::uint8_t uniform_value() const { return u8(uniform_value_offset); }
    // Marks the block as one repeated byte whose data phase is left out.
    void set_uniform(std::uint8_t value)
    {
        put_u8(uniform_flag_offset, 1);
        put_u8(uniform_value_offset, value);
    }
    std::span<std::uint8_t> parameters() { return field(parameters_offset, 32); }
};

// The header being assembled by the current command.
extern musb_def musb;

// True when the reply starts with "Pass " and a zero byte; a non-zero sixth
// byte is not a pass.
bool is_pass_reply(std::span<const std::uint8_t> reply);

// Unsigned sum of the 32768 bytes of outBuff32k (object and user-area blocks).
std::uint32_t Get_outBuff32k_checkSum();

// The repeated byte of a block whose unsigned checksum says it is all 0xFF
// or all 0x00; none for any other block.
std::optional<std::uint8_t> uniform_block_value(std::uint32_t checksum);

// Sets the first 32768 bytes of inBuff32k to one value: a uniform read
// reply expanded into its block.
void inBuff32k_Fill(std::uint8_t value);

}  // namespace vnt
