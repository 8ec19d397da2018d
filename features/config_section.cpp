/*
 * Locates a device's section in the loaded configuration text and reads it. A key is cut from the
 * device name by one of two rules. find_device_section tries the key whose blank needs a second
 * blank first, and falls back to the other. findCfgDevName returns a position just past the
 * section's opening brace line, from which CfgOutData walks the label and function lines.
 * Find_Config_Byte_Long counts separators up to the closing brace to derive the register count.
 */
#include "features/config_section.h"

#include <algorithm>

#include "core/globals.h"

namespace vnt {

namespace {

constexpr std::size_t key_scan_length = 31;
constexpr std::size_t header_scan_length = 30;
constexpr std::size_t count_scan_length = 640;
constexpr std::uint32_t marks_per_register = 16;
constexpr std::size_t label_width = 3;
constexpr std::size_t label_stride = 4;
constexpr std::uint8_t cr = '\r';

std::uint32_t key_length(std::span<const std::uint8_t> name, bool blank_needs_second)
{
    // Only the first 31 bytes are examined; a name with no ending character among them gives 0,
    // which findCfgDevName treats as no key.
    const std::size_t scan = std::min(name.size(), key_scan_length);
    for (std::size_t i = 0; i < scan; ++i) {
        const std::uint8_t c = name[i];
        const bool next_is_blank = i + 1 < name.size() && name[i + 1] == ' ';
        // Example: for "W25Q64 JV" followed by a 0, the first rule stops at the blank and gives 6,
        // while the second needs two blanks and runs on to the 0, giving 9.
        if ((c == ' ' && (!blank_needs_second || next_is_blank)) || c == '-' || c == 0)
            return static_cast<std::uint32_t>(i);
        // A "[" ends the key one byte early, dropping the character before it; a "[" at position 0
        // gives an empty key.
        if (c == '[')
            return i == 0 ? 0 : static_cast<std::uint32_t>(i - 1);
    }
    return 0;
}

// Position of the "]" closing the header that opens at `open` when the
// bracketed text equals `key`, else 0.
std::size_t matching_header_end(std::span<const std::uint8_t> text, std::size_t open, std::span<const std::uint8_t> key)
{
    // The "]" must lie within 30 characters of the "[". The first "]" found decides, so a longer
    // bracketed text never matches.
    const std::size_t end = std::min(text.size(), open + 1 + header_scan_length);
    for (std::size_t i = open + 1; i < end; ++i) {
        if (text[i] != ']')
            continue;
        const bool equal = i - open - 1 == key.size() && std::equal(key.begin(), key.end(), text.begin() + open + 1);
        // A match returns i, which is at least open + 1 and so never 0; any other bracketed text
        // gives 0.
        return equal ? i : 0;
    }
    return 0;
}

// Copies one function text starting at `pos`; returns the character that
// ended it (consumed), or nothing when the text ran out.
struct text_end {
    bool found = false;
    std::uint8_t separator = 0;
};

text_end read_function_text(std::span<const std::uint8_t> text, std::size_t& pos, std::string& out)
{
    while (pos < text.size()) {
        const std::uint8_t c = text[pos++];
        if (c == ',' || c == cr)
            return {true, c};
        out.push_back(static_cast<char>(c));
        // At max_function_text characters the text ends even without a separator.
        if (out.size() == max_function_text) {
            // A full-length text ends here; the character after it is taken
            // as its separator.
            if (pos >= text.size())
                return {};
            // The next character is consumed whatever it is; only a CR there ends the line for
            // CfgOutData.
            return {true, text[pos++]};
        }
    }
    return {};
}

}  // namespace

std::span<const std::uint8_t> config_text()
{
    // CfgFileLen is clamped to the buffer size so the span stays within config_buff.
    return std::span<const std::uint8_t>(config_buff).first(std::min<std::size_t>(CfgFileLen, config_buff.size()));
}

std::uint32_t CfgDevNameLen(std::span<const std::uint8_t> name) { return key_length(name, false); }

std::uint32_t CfgDevNameLen2(std::span<const std::uint8_t> name) { return key_length(name, true); }

std::size_t findCfgDevName(std::span<const std::uint8_t> text, std::span<const std::uint8_t> name,
                           std::uint32_t key_len)
{
    // A key longer than the name can't be cut from it, and an empty key would match "[]".
    if (key_len == 0 || key_len > name.size())
        return 0;
    const auto key = name.first(key_len);
    for (std::size_t open = 0; open < text.size(); ++open) {
        const std::size_t close = text[open] == '[' ? matching_header_end(text, open, key) : 0;
        if (close == 0)
            continue;
        // Searches from the "]" to the end of the text; with no "{" the result lands two past the
        // text's size.
        const auto brace = std::find(text.begin() + close, text.end(), '{');
        // Two past the "{" steps over it and its CR, leaving the LF, which CfgOutData skips before
        // the first label.
        return static_cast<std::size_t>(brace - text.begin()) + 2;
    }
    return 0;
}

std::size_t find_device_section(std::span<const std::uint8_t> text, std::span<const std::uint8_t> name)
{
    const std::uint32_t first = CfgDevNameLen(name);
    const std::uint32_t second = CfgDevNameLen2(name);
    const std::size_t pos = findCfgDevName(text, name, second);
    // When both rules give the same length, a second search would only repeat the first.
    if (pos != 0 || first == second)
        return pos;
    return findCfgDevName(text, name, first);
}

int CfgOutData(std::span<const std::uint8_t> text, std::size_t pos, std::size_t registers, config_bit_texts& out)
{
    // Cleared first so a failed parse leaves no texts from an earlier call.
    out = {};
    registers = std::min(registers, max_config_registers);
    // Steps over the LF that findCfgDevName's position points at.
    pos += 1;
    for (std::size_t reg = 0; reg < registers; ++reg) {
        for (std::size_t bit = 0; bit < bits_per_register; ++bit) {
            if (pos + label_width > text.size())
                return 0;
            const auto label = text.subspan(pos, label_width);
            out.bit_name[reg * bits_per_register + bit].assign(label.begin(), label.end());
            // Three label bytes plus one separator. After eight labels pos has moved 32 bytes,
            // past the 31-character line and its CR, onto the LF.
            pos += label_stride;
        }
        pos += 1;  // the LF after the label line's CR

        bool line_ended = false;
        for (std::size_t bit = 0; bit < bits_per_register && !line_ended; ++bit) {
            const text_end end = read_function_text(text, pos, out.bit_fun_name[reg * bits_per_register + bit]);
            if (!end.found)
                return 0;
            // A CR ends the line early; the bits after it keep the empty strings set by out = {}.
            line_ended = end.separator == cr;
        }
        if (!line_ended)
            return 0;  // more than eight texts on the line
        pos += 1;      // the LF; pos is now at the next label line
    }
    return 1;
}

std::uint32_t Find_Config_Byte_Long(std::span<const std::uint8_t> text, std::span<const std::uint8_t> name)
{
    const std::size_t pos = find_device_section(text, name);
    if (pos == 0 || pos >= text.size())
        return 0;
    std::uint32_t marks = 0;
    const std::size_t end = std::min(text.size(), pos + 1 + count_scan_length);
    for (std::size_t i = pos + 1; i < end; ++i) {
        const std::uint8_t c = text[i];
        if (c == '\n' || c == ',')
            ++marks;
        if (c == '}')
            return (marks + 1) / marks_per_register;
    }
    return 0;
}

}  // namespace vnt
