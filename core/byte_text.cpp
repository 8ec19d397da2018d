/*
 * Implements the byte-string helpers declared in the header. mid and midchar share mid_view for
 * slicing counted from 1. The fixed-width copies share copy_field, which zero-pads the field, and
 * the C-string appends share append, which always terminates; both are instantiated for char and
 * wchar_t. midchar writes its result into the shared retdat array, so the view it returns stays
 * valid only until the next midchar call.
 */
#include "core/byte_text.h"

#include <algorithm>
#include <cstring>

namespace vnt {

std::array<char, retdat_size> retdat{};

namespace {

// mid caps its result at 19 bytes; midchar caps at retdat_size - 1 instead.
constexpr std::size_t mid_max = 19;
constexpr std::size_t slen_limit = 100000;
constexpr std::size_t append_limit = 4096;

// The part of `text` that mid and midchar return.
std::string_view mid_view(std::string_view text, std::size_t start, std::size_t num, std::size_t max)
{
    // A start of 0 is treated like 1. For example, mid("ABCDEF", 3, 2) starts at index 2 and gives
    // "CD".
    const std::size_t from = start == 0 ? 0 : start - 1;
    if (from >= text.size()) {
        return {};
    }
    // substr stops at the end of the text, so mid("ABC", 2, 10) gives "BC".
    return text.substr(from, std::min(num, max));
}

template <typename Char>
std::size_t bounded_length(std::span<const Char> s, std::size_t limit)
{
    // Gives the index of the first zero within the first `limit` elements, or that bound itself
    // when no zero is found; slen tells the two cases apart by comparing with the bound.
    const auto bounded = s.first(std::min(s.size(), limit));
    return static_cast<std::size_t>(std::find(bounded.begin(), bounded.end(), Char{}) - bounded.begin());
}

template <typename Char>
void copy_field(std::span<Char> dst, std::basic_string_view<Char> src, std::size_t len)
{
    const auto field = dst.first(std::min(len, dst.size()));
    // The source is cut at its own terminator. For example, "AB" into a 4-byte field gives A, B,
    // 0, 0, while "ABCDE" fills all 4 bytes with no terminator.
    src = src.substr(0, src.find(Char{}));
    const std::size_t n = std::min(src.size(), field.size());
    std::copy_n(src.begin(), n, field.begin());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), Char{});
}

template <typename Char>
void append(std::span<Char> dst, std::basic_string_view<Char> src)
{
    const auto bounded = dst.first(std::min(dst.size(), append_limit));
    if (bounded.empty()) {
        return;
    }
    // used is clamped to size - 1, so an unterminated destination counts as full and keeps one
    // slot for the terminator written below.
    const std::size_t used = std::min(bounded_length<Char>(bounded, bounded.size()), bounded.size() - 1);
    src = src.substr(0, std::min(src.find(Char{}), append_limit));
    // One slot is held back for the terminator. For example, an 8-slot destination holding "ABC"
    // takes at most 4 more characters.
    const std::size_t n = std::min(src.size(), bounded.size() - 1 - used);
    std::copy_n(src.begin(), n, bounded.begin() + static_cast<std::ptrdiff_t>(used));
    bounded[used + n] = Char{};
}

}  // namespace

std::string mid(std::string_view text, std::size_t start, std::size_t num)
{
    return std::string(mid_view(text, start, num, mid_max));
}

std::string_view midchar(std::string_view cstr, std::size_t start, std::size_t num)
{
    // The text is cut at its first zero before slicing, and the result is capped at 49 bytes so
    // that retdat[part.size()] stays inside the 50-byte array.
    const auto part = mid_view(cstr.substr(0, cstr.find('\0')), start, num, retdat_size - 1);
    std::copy(part.begin(), part.end(), retdat.begin());
    retdat[part.size()] = '\0';
    return {retdat.data(), part.size()};
}

std::size_t slen(std::span<const char> cstr)
{
    const std::size_t n = bounded_length(cstr, slen_limit);
    // A result equal to the bound means no terminator was found, which is reported as 0, the same
    // as an empty string.
    return n == std::min(cstr.size(), slen_limit) ? 0 : n;
}

std::size_t find_str(std::span<const char> cstr, std::string_view ch, std::size_t len)
{
    if (ch.empty() || len == 0) {
        return 0;
    }
    // Only indices below len - 1 that are also inside the span are searched.
    const std::size_t end = std::min(len - 1, cstr.size());
    for (std::size_t i = 0; i < end && cstr[i] != '\0'; ++i) {
        if (cstr[i] == ch[0]) {
            return i;
        }
    }
    return 0;
}

std::size_t CompChar(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, std::size_t len)
{
    const std::size_t common = std::min({len, a.size(), b.size()});
    const auto diff = std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(common), b.begin());
    const auto at = static_cast<std::size_t>(diff.first - a.begin());
    if (at < common) {
        return at + 1;
    }
    // All compared bytes are equal here. A len beyond the shorter span reports the first missing
    // position; for example, len 5 on two equal 3-byte spans returns 4.
    return common < len ? common + 1 : 0;
}

std::size_t CompCharC(std::string_view a, std::span<const std::uint8_t> b, std::size_t len)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(a.data());
    return CompChar(std::span(bytes, a.size()), b, len);
}

void mov_rtr(std::span<std::uint8_t> dst, std::span<const std::uint8_t> src, std::size_t len)
{
    const std::size_t n = std::min({len, dst.size(), src.size()});
    // memmove lets dst and src overlap.
    std::memmove(dst.data(), src.data(), n);
}

void mov_ctr(std::span<char> dst, std::string_view src, std::size_t len) { copy_field<char>(dst, src, len); }

void mov_rte(std::span<char> dst, std::string_view src) { append<char>(dst, src); }

void mov_ctrl(std::span<wchar_t> dst, std::wstring_view src, std::size_t len) { copy_field<wchar_t>(dst, src, len); }

void mov_rtrl(std::span<wchar_t> dst, std::span<const wchar_t> src, std::size_t len)
{
    const std::size_t n = std::min({len, dst.size(), src.size()});
    std::copy_n(src.begin(), n, dst.begin());
}

void mov_rtel(std::span<wchar_t> dst, std::wstring_view src) { append<wchar_t>(dst, src); }

void mov_irtr(std::span<std::uint32_t> dst, std::span<const std::uint32_t> src, std::size_t n)
{
    const std::size_t count = std::min({n, dst.size(), src.size()});
    std::copy_n(src.begin(), count, dst.begin());
}

std::string field_text(std::span<const std::uint8_t> field)
{
    return {field.begin(), std::ranges::find(field, std::uint8_t{0})};
}

}  // namespace vnt
