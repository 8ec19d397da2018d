/*
 * Converts between record byte strings and user-interface strings by cutting at the first NUL,
 * copies between wide and narrow buffers one character per byte, and upper-cases ASCII letters.
 */
#include "core/text_convert.h"

#include <algorithm>

namespace vnt {
namespace {

// Caps charTowchar at 65536 characters however large the wide buffer is.
constexpr std::size_t wide_copy_limit = 65536;

}  // namespace

std::string sysTochar(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

std::string charTosys(std::span<const char> cstr)
{
    const auto end = std::find(cstr.begin(), cstr.end(), '\0');
    return std::string(cstr.begin(), end);
}

void TCHARtoChar(std::span<const wchar_t> wide, std::span<char> narrow)
{
    if (narrow.empty()) {
        return;
    }
    std::size_t i = 0;
    // i + 1 < size keeps one place for the terminator written after the loop; & 0xFF keeps only
    // the low byte of each wide character.
    for (; i + 1 < narrow.size() && i < wide.size() && wide[i] != L'\0'; ++i) {
        narrow[i] = static_cast<char>(wide[i] & 0xFF);
    }
    narrow[i] = '\0';
}

void charTowchar(std::span<wchar_t> wide, std::span<const char> narrow)
{
    if (wide.empty()) {
        return;
    }
    const std::size_t room = std::min(wide.size() - 1, wide_copy_limit);
    std::size_t i = 0;
    for (; i < room && i < narrow.size() && narrow[i] != '\0'; ++i) {
        // Going through unsigned char maps bytes from 0x80 up to U+0080..U+00FF instead of
        // sign-extended values.
        wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(narrow[i]));
    }
    wide[i] = L'\0';
}

std::string aA_str(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 32);
        }
    }
    return upper;
}

}  // namespace vnt
