// Decimal texts typed by the operator or stored in records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vnt {

// The value 0..2147483647 whose canonical decimal text (no sign, no blanks,
// no leading zeros) is exactly `text`; any other text gives 0.
std::uint32_t sysDecToInt(std::string_view text);

// The decimal digits among the first `len` characters (and before any NUL),
// every "." skipped: "1.23" with length 4 gives 123.
std::uint32_t deccharToint(std::string_view cstr, std::size_t len);

// Seconds in the shortest decimal form that reads back as the same value
// ("1.5", "12"), as the elapsed-time texts show them.
std::string seconds_text(double seconds);

}  // namespace vnt
