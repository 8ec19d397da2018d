// Conversion between user-interface texts and the zero-terminated byte
// strings kept in records. Both sides are UTF-8 here; record strings are
// ASCII and survive the round trip unchanged.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vnt {

// A user-interface text as a zero-terminated byte string (ends at an embedded NUL).
std::string sysTochar(std::string_view text);
// A byte string up to its terminator, or the whole span when it has none.
std::string charTosys(std::span<const char> cstr);

// Wide C string to narrow, one byte (the low one) per character; always
// terminates `narrow` when it has room for anything. Meant for ASCII paths.
void TCHARtoChar(std::span<const wchar_t> wide, std::span<char> narrow);
// Narrow C string to wide, one character per byte, at most 65536
// characters; always terminates `wide` when it has room for anything.
void charTowchar(std::span<wchar_t> wide, std::span<const char> narrow);

// The text with a-z made upper case; every other character unchanged.
std::string aA_str(std::string_view text);

}  // namespace vnt
