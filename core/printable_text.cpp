/*
 * Walks the text one UTF-8 sequence at a time. utf8_sequence_length checks the lead byte and the
 * continuation bytes of each sequence. printable copies valid non-control sequences as they are
 * and writes every byte of an invalid or control sequence as \xHH. An invalid sequence advances by
 * a single byte, so the bytes after it are checked again on their own.
 */
#include "core/printable_text.h"

#include <cstdint>

namespace vnt {

std::size_t utf8_sequence_length(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint8_t low = 0x80;  // the range of the second byte, narrower after some leads
    std::uint8_t high = 0xBF;
    if (lead < 0x80) {
        return 1;
    }
    // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, so valid two-byte leads begin
    // at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After lead F0, a second byte below 0x90 would encode a value under U+10000 in four
        // bytes, which is an overlong form.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // A text shorter than its lead promises, such as a cut character, counts as invalid.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

namespace {

bool is_control(std::string_view sequence)
{
    const auto lead = static_cast<std::uint8_t>(sequence[0]);
    if (sequence.size() == 1) {
        return lead < 0x20 || lead == 0x7F;
    }
    // U+0080 to U+009F
    return lead == 0xC2 && static_cast<std::uint8_t>(sequence[1]) <= 0x9F;
}

void append_escaped(std::string& out, std::string_view bytes)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        out += "\\x";
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
}

}  // namespace

std::string printable(std::string_view text, line_breaks breaks)
{
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = utf8_sequence_length(text);
        // An invalid byte is taken alone; for example, FF followed by "ab" gives \xFF, then a,
        // then b.
        const std::string_view piece = text.substr(0, length == 0 ? 1 : length);
        if (length == 0 || (is_control(piece) && !(piece == "\n" && breaks == line_breaks::kept))) {
            append_escaped(out, piece);
        } else {
            out += piece;
        }
        text.remove_prefix(piece.size());
    }
    return out;
}

}  // namespace vnt
