/*
 * Splitting and number helpers for line-based input; every view they return points into the
 * caller's text, which must outlive the result.
 */
#include "tools/text_fields.h"

#include <charconv>

namespace vnt {

std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    // Empty text gives no lines; "a\n" gives just "a", because the loop ends once nothing is left;
    // "a\n\nb" gives "a", "" and "b".
    while (!text.empty()) {
        const auto end = text.find('\n');
        auto line = text.substr(0, end);
        // Only one trailing CR is removed.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string_view> split_fields(std::string_view line, char separator)
{
    std::vector<std::string_view> fields;
    // Always yields at least one field: an empty line gives one empty field, and "a," gives "a"
    // and "".
    for (;;) {
        const auto end = line.find(separator);
        fields.push_back(line.substr(0, end));
        if (end == std::string_view::npos)
            return fields;
        line.remove_prefix(end + 1);
    }
}

std::vector<std::string_view> split_words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while ((pos = line.find_first_not_of(" \t", pos)) != std::string_view::npos) {
        // end may be npos; substr then takes the rest and the next search from npos also gives
        // npos, ending the loop.
        const auto end = line.find_first_of(" \t", pos);
        words.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

namespace {

std::optional<std::uint32_t> parse_number(std::string_view text, int base)
{
    if (text.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    // For an unsigned type from_chars takes no sign or "0x" prefix, and a value beyond 32 bits
    // gives an error, so both give nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Trailing characters such as "12x" make the whole text fail, not just stop the number.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::uint32_t> parse_decimal(std::string_view text) { return parse_number(text, 10); }
std::optional<std::uint32_t> parse_hex(std::string_view text) { return parse_number(text, 16); }

}  // namespace vnt
