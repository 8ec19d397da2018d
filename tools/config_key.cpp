/*
 * Derives a configuration section key as a prefix of a device name. section_key tries the strict
 * mode, where only two blanks end the key, and falls back to single-blank mode when that finds no
 * end.
 */
#include "tools/config_key.h"

namespace vnt {

namespace {

constexpr std::size_t scanned_name_length = 31;

}  // namespace

std::size_t section_key_length(std::string_view name, bool double_blank_only)
{
    // Example "W25Q64JV [SOIC8]": in strict mode the single blank at 8 is passed over and "[" at 9
    // returns 8, so the key is "W25Q64JV".
    for (std::size_t i = 0; i < scanned_name_length; ++i) {
        if (i >= name.size())
            return i;
        const char c = name[i];
        if (c == '-')
            return i;
        if (c == '[')
            return i == 0 ? 0 : i - 1;
        if (c == ' ' && (!double_blank_only || (i + 1 < name.size() && name[i + 1] == ' ')))
            return i;
    }
    // No end within 31 characters. If both modes give 0, section_key returns an empty key.
    return 0;
}

std::string section_key(std::string_view device_name)
{
    const auto first = section_key_length(device_name, true);
    // Example "AB CD-1": strict mode stops at "-" (5), giving "AB CD"; single-blank mode would
    // give "AB".
    return std::string(device_name.substr(0, first != 0 ? first : section_key_length(device_name, false)));
}

}  // namespace vnt
