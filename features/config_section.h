// Sections of a device's configuration description file: finding the
// device's section by its name key, reading its bit labels and function
// texts, and counting the registers it describes.
//
// A section is
//   "[" key "]" CR LF
//   "{" CR LF
//   per register: a 31-character label line (eight 3-character labels for
//                 bits 7..0, one separator after each but the last) CR LF,
//                 and a function line (up to eight texts joined by ",") CR LF
//   "}"
// All reads are bounded by the text; running off its end is a malformed section.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vnt {

inline constexpr std::size_t max_config_registers = 3;
inline constexpr std::size_t bits_per_register = 8;
inline constexpr std::size_t config_bit_count = max_config_registers * bits_per_register;
inline constexpr std::size_t max_function_text = 24;

// Labels and function texts in file order: entry 0 is bit 7 of register 1,
// entry 8 bit 7 of register 2, entry 16 bit 7 of register 3.
struct config_bit_texts {
    std::array<std::string, config_bit_count> bit_name;
    std::array<std::string, config_bit_count> bit_fun_name;
};

// The loaded configuration file: config_buff up to CfgFileLen.
std::span<const std::uint8_t> config_text();

// Key lengths taken from a device name (scanned over its first 31 bytes).
// The key ends at the first blank, at the first "-", or one before the first
// "["; without any of them it is the whole name up to its terminator, and 0
// when there is no terminator.
std::uint32_t CfgDevNameLen(std::span<const std::uint8_t> name);
// The same, except that a blank ends the key only when a second blank follows.
std::uint32_t CfgDevNameLen2(std::span<const std::uint8_t> name);

// Position two past the "{" of the section whose bracketed key equals the
// first `key_len` bytes of `name`; 0 when there is none (and for an empty
// key). A matching header with no "{" after it gives a position past the end
// of the text, which CfgOutData refuses as malformed.
std::size_t findCfgDevName(std::span<const std::uint8_t> text, std::span<const std::uint8_t> name,
                           std::uint32_t key_len);

// The device's section: the CfgDevNameLen2 key first and, when the two keys
// differ and that finds nothing, the CfgDevNameLen key. 0 = none.
std::size_t find_device_section(std::span<const std::uint8_t> text, std::span<const std::uint8_t> name);

// Reads the labels and function texts of `registers` registers (at most 3)
// from the section at `pos`; 1 = parsed, 0 = malformed. A function line with
// fewer than eight texts leaves the missing bits empty.
int CfgOutData(std::span<const std::uint8_t> text, std::size_t pos, std::size_t registers, config_bit_texts& out);

// Registers the device's section describes: every LF and "," up to and
// including the closing "}" within 640 characters, divided by 16; 0 when
// there is no section or no "}".
std::uint32_t Find_Config_Byte_Long(std::span<const std::uint8_t> text, std::span<const std::uint8_t> name);

}  // namespace vnt
