// How the program finds a device's section in its configuration file: the
// section key is a prefix of the device name. The generator writes each
// section under the key the program looks for first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vnt {

inline constexpr std::size_t max_section_key = 29;

// Key length from a device name scanned over its first 31 characters: the
// key ends at a "-", one before a "[", at the end of the name, and at a
// blank (only at two blanks in a row when double_blank_only is set).
// 0 when the name has no end within 31 characters.
std::size_t section_key_length(std::string_view name, bool double_blank_only);

// The key searched first: the double-blank length when it is not 0, else the other.
std::string section_key(std::string_view device_name);

}  // namespace vnt
