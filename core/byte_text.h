// Substrings, searches, comparisons and bounded copies on byte strings and
// fixed-width record fields. Every function stays inside the spans it gets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vnt {

// `num` characters (at most 19) from position `start` (counted from 1),
// stopping at the end of the text. Counts bytes.
std::string mid(std::string_view text, std::size_t start, std::size_t num);

// Result buffer of midchar; each call overwrites it.
inline constexpr std::size_t retdat_size = 50;
extern std::array<char, retdat_size> retdat;
// The same as mid on a C string (stops at its terminator), at most 49
// characters, zero-terminated in `retdat`; the view points into `retdat`.
std::string_view midchar(std::string_view cstr, std::size_t start, std::size_t num);

// Length up to the terminator; 0 when none comes within the first 100000
// bytes (or within the span).
std::size_t slen(std::span<const char> cstr);

// Index (from 0) of the first occurrence of ch[0] among the first len - 1
// bytes; 0 when not found, when the terminator comes first, and when the
// character is at index 0.
std::size_t find_str(std::span<const char> cstr, std::string_view ch, std::size_t len);

// 0 when the first `len` bytes are equal, else the position (from 1) of the
// first difference; terminators are compared like any byte. Past the end of
// the shorter span the blocks count as different.
std::size_t CompChar(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, std::size_t len);
// The same for a constant text against a byte block.
std::size_t CompCharC(std::string_view a, std::span<const std::uint8_t> b, std::size_t len);

// The text of a fixed-width record field: its bytes up to the first zero, or
// all of them when the field has no terminator.
std::string field_text(std::span<const std::uint8_t> field);

// Copies exactly `len` bytes (bounded by both spans).
void mov_rtr(std::span<std::uint8_t> dst, std::span<const std::uint8_t> src, std::size_t len);
// A C string into a field of `len` bytes, the rest of the field zero; a
// source of `len` or more characters fills the field without a terminator.
void mov_ctr(std::span<char> dst, std::string_view src, std::size_t len);
// Appends C string `src` to C string `dst`; both bounded at 4096 bytes and
// by `dst`; the result is terminated.
void mov_rte(std::span<char> dst, std::string_view src);

// The same three on wide strings.
void mov_ctrl(std::span<wchar_t> dst, std::wstring_view src, std::size_t len);
void mov_rtrl(std::span<wchar_t> dst, std::span<const wchar_t> src, std::size_t len);
void mov_rtel(std::span<wchar_t> dst, std::wstring_view src);

// Copies `n` 32-bit integers.
void mov_irtr(std::span<std::uint32_t> dst, std::span<const std::uint32_t> src, std::size_t n);

}  // namespace vnt
