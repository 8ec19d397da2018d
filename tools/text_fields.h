// Small parsing helpers for the line-based sources of the data generator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vnt {

// Splits text into lines; LF or CR LF ends a line, a final line without one counts too.
std::vector<std::string_view> split_lines(std::string_view text);

// Splits at every occurrence of the separator; "a,,b" gives three fields.
std::vector<std::string_view> split_fields(std::string_view line, char separator);

// Splits at runs of blanks and tabs, dropping empty pieces.
std::vector<std::string_view> split_words(std::string_view line);

// Whole-text unsigned numbers: nothing when the text is empty, has other
// characters or does not fit 32 bits.
std::optional<std::uint32_t> parse_decimal(std::string_view text);
std::optional<std::uint32_t> parse_hex(std::string_view text);

}  // namespace vnt
