/*
 * Derives display strings from a device record's fixed-size name field and from size and voltage
 * values. Names are read up to their first zero byte. The bracket searches look only at a leading
 * part of the name, a shorter one for the type than for the package.
 */
#include "core/device_text.h"

#include <algorithm>
#include <string_view>

namespace vnt {
namespace {

// The record's name up to its terminator, or the whole field when it has none.
std::string_view record_name(const device_def& record)
{
    const auto field = record.name();
    const auto* chars = reinterpret_cast<const char*>(field.data());
    const auto end = std::find(chars, chars + field.size(), '\0');
    return {chars, static_cast<std::size_t>(end - chars)};
}

// Position of `c` within the first `limit` bytes of the name, searching from `from`.
std::size_t find_within(std::string_view name, char c, std::size_t limit, std::size_t from = 0)
{
    return name.substr(0, limit).find(c, from);
}

constexpr std::size_t open_bracket_limit_for_type = 29;
constexpr std::size_t bracket_limit_for_package = 31;

}  // namespace

std::string ret_device_volt(std::uint8_t code)
{
    switch (code) {
    case 30: return "3.0";
    case 25: return "2.5";
    case 20: return "2.0";
    case 18: return "1.8";
    case 15: return "1.5";
    case 50: return "5.0";
    case 45: return "4.5";
    case 40: return "4.0";
    case 35: return "3.5";
    default: return "3.3";
    }
}

std::string ret_Type_name(const device_def& record)
{
    const std::string_view name = record_name(record);
    auto open = find_within(name, '[', open_bracket_limit_for_type);
    if (open == std::string_view::npos || open == 0) {
        return std::string(name);
    }
    // With the name "X1 [P8]" the bracket is at 3 and the blank before it at 2, so the type is
    // "X1". A name starting with "[" is kept whole.
    if (name[open - 1] == ' ') {
        --open;
    }
    return std::string(name.substr(0, open));
}

std::string ret_Type_packing(const device_def& record)
{
    const std::string_view name = record_name(record);
    const auto open = find_within(name, '[', bracket_limit_for_package);
    if (open == std::string_view::npos) {
        return "SOP8";
    }
    // A bracket that is never closed keeps the rest of the searched bytes as the package.
    const auto close = find_within(name, ']', bracket_limit_for_package, open + 1);
    const auto end = close == std::string_view::npos ? std::min(name.size(), bracket_limit_for_package) : close;
    // For "X1 [P8]", open is 3 and close is 6, which gives the 2 bytes "P8".
    return std::string(name.substr(open + 1, end - open - 1));
}

std::string ret_user_flash_size(std::uint64_t bytes)
{
    constexpr std::uint64_t kbit_bytes = 128;
    constexpr std::uint64_t mbit_bytes = 131072;
    if (bytes < kbit_bytes) {
        return std::to_string(bytes * 8) + " bit";
    }
    if (bytes < mbit_bytes) {
        return std::to_string(bytes / kbit_bytes) + " Kbit";
    }
    // Mbit is the truncated quotient: 8388608 bytes give 64 Mbit, and 1024 Mbit or more are shown
    // as whole Gbit.
    const std::uint64_t mbit = bytes / mbit_bytes;
    if (mbit < 1024) {
        return std::to_string(mbit) + " Mbit";
    }
    return std::to_string(mbit / 1024) + " Gbit";
}

std::string ret_flash_size(std::uint32_t bytes) { return ret_user_flash_size(bytes); }

}  // namespace vnt
