// Descriptions of the configuration register bits and the quad-enable
// fields of the job block, rebuilt from the configuration file on every
// device change and whenever the register editor opens.
//
// Job block configuration area: eight 10-byte descriptions per register at
// 644 (register 1), 724 (2) and 804 (3), entry n belonging to bit n; then
// 964 quad-enable bit known, 965 its register (1-3), 966 its bit, 967 the
// register count when the names were loaded.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/db_records.h"
#include "core/log_line.h"
#include "core/wusb.h"
#include "features/config_section.h"

namespace vnt {

inline constexpr std::size_t max_description = 63;

struct config_descriptions {
    // str_list[register][bit]: the display description of each bit.
    std::array<std::array<std::string, bits_per_register>, max_config_registers> str_list;
    config_bit_texts bits;
};

// Job block accessors of the configuration area.
std::span<const std::uint8_t> config_wusb_description(const wusb_def& job, std::size_t reg, std::size_t bit);
std::uint8_t quad_enable_known(const wusb_def& job);
std::uint8_t quad_enable_register(const wusb_def& job);
std::uint8_t quad_enable_bit(const wusb_def& job);
std::uint8_t quad_enable_count(const wusb_def& job);

// The description of a bit function text; texts not in the table unchanged.
std::string_view TransSTR(std::string_view function);

// Rebuilds the descriptions (in `out` and in the job block) and the
// quad-enable fields for the device `dev` from its section of `text`. No
// section: the default descriptions. A malformed section changes nothing.
void Set_Config_Load(std::span<const std::uint8_t> text, const device_def& dev, wusb_def& job,
                     config_descriptions& out);

// Compares the job block's register count (byte 88) with the device's
// section; on a difference returns the warning and, when the file describes
// registers, takes the file's count.
log_lines verify_current_config_byte_long(std::span<const std::uint8_t> text, const device_def& dev, wusb_def& job);

}  // namespace vnt
