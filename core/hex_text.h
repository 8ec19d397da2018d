// Hexadecimal texts as the operator sees them: addresses, sizes, checksums
// and IDs in upper case, eight digits with a blank after the fourth
// ("0001 FFFF"), and the digit pairs of Intel HEX records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vnt {

// Value 0-15 of an upper-case hex digit; anything else (lower case included) is 0.
std::uint8_t hex_digit_value(char c);

// "0000 12AB": eight digits with a blank after the fourth; -1 gives "FFFF FFFF".
std::string decToHex(std::uint32_t n);
// The last four digits of decToHex(n).
std::string decTo4Hex(std::uint32_t n);
// The low byte as two digits.
std::string decTo2Hex(std::uint32_t n);
// The low `len` nibbles as `len` digits, most significant first (zeros past 8).
std::string decToHex1b(std::uint32_t n, std::size_t len);

// Value of a one-character text "0"-"9", "A"-"F"; any other text gives 0.
std::uint8_t hexToChar(std::string_view text);
// Byte from the first two characters, the first one the high nibble.
std::uint8_t hexToUchar(std::string_view text);
// Up to eight digits; a nine-character text loses its fifth character (the
// blank of the decToHex form), a shorter text is padded with "0" on the left,
// characters past the eighth are ignored, and non-digits (lower case
// included) count as 0.
std::uint32_t hexToInt(std::string_view text);
// Digits up to the terminator (the first NUL or the end of the view); eight
// or more characters give 0, so at most seven digits are read.
std::uint32_t charhexToint(std::string_view cstr);
// Intel HEX record checksum of a record without its leading ":", as two
// digits: the two's complement of the 8-bit sum of its digit pairs.
std::string chsum(std::string_view cstr);

}  // namespace vnt
