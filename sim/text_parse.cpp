/*
 * Parses setting text for the simulator: sizes with an optional K, M or G suffix, hex values, runs
 * of hex byte pairs, separated lists and key=value items, all after trimming whitespace. Each
 * parser returns nullopt on a bad character rather than a partial value.
 */
#include "sim/text_parse.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vnt::sim {

namespace {

// The whole text must be digits of the base; an empty string, a sign or a value past 64 bits gives
// nullopt.
std::optional<std::uint64_t> parse_number(std::string_view text, int base)
{
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool has_hex_prefix(std::string_view text)
{
    // Needs at least one digit after 0x, so 0x alone is not a prefix.
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

}  // namespace

std::optional<std::uint64_t> parse_size(std::string_view text)
{
    text = trim(text);
    unsigned shift = 0;
    // Hex text takes no suffix: 8M gives 8 << 20 = 8388608, while 0x1M fails on the M.
    if (!text.empty() && !has_hex_prefix(text)) {
        switch (std::toupper(static_cast<unsigned char>(text.back()))) {
        case 'K': shift = 10; break;
        case 'M': shift = 20; break;
        case 'G': shift = 30; break;
        default: break;
        }
        if (shift != 0)
            text.remove_suffix(1);
    }
    const auto value = has_hex_prefix(text) ? parse_number(text.substr(2), 16) : parse_number(text, 10);
    // Rejects values whose shift would overflow 64 bits.
    if (!value || *value > (UINT64_MAX >> shift))
        return std::nullopt;
    return *value << shift;
}

std::optional<std::uint64_t> parse_hex(std::string_view text)
{
    text = trim(text);
    if (has_hex_prefix(text))
        text.remove_prefix(2);
    // More than 16 hex digits cannot fit in 64 bits.
    if (text.size() > 16)
        return std::nullopt;
    return parse_number(text, 16);
}

std::optional<std::vector<std::uint8_t>> parse_hex_bytes(std::string_view text)
{
    text = trim(text);
    // Digits go in pairs with nothing between them, so odd lengths fail and empty text gives an
    // empty vector.
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto byte = parse_number(text.substr(i, 2), 16);
        if (!byte)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(*byte));
    }
    return bytes;
}

std::string_view trim(std::string_view text)
{
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        // The loop runs once past the last separator: a,b gives a and b, a trailing separator adds
        // an empty part, and empty text gives one empty part.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        parts.push_back(trim(text.substr(start, end - start)));
        start = end + 1;
    }
    return parts;
}

std::pair<std::string_view, std::string_view> split_key_value(std::string_view item)
{
    // Splits at the first =, so a=b=c gives a and b=c; with no = the value is empty.
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos)
        return {trim(item), {}};
    return {trim(item.substr(0, eq)), trim(item.substr(eq + 1))};
}

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace vnt::sim
