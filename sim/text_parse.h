// Small parsers shared by the simulator's text settings (chip parameters,
// fault rules, version): strict, so that a typo is reported, not guessed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vnt::sim {

// Decimal, or hexadecimal with 0x; an optional K, M or G suffix multiplies by 1024^n.
std::optional<std::uint64_t> parse_size(std::string_view text);
// Hexadecimal digits, with or without 0x.
std::optional<std::uint64_t> parse_hex(std::string_view text);
// Pairs of hexadecimal digits ("0002A0" -> 00 02 A0).
std::optional<std::vector<std::uint8_t>> parse_hex_bytes(std::string_view text);

std::string_view trim(std::string_view text);
std::vector<std::string_view> split(std::string_view text, char separator);
// "key=value" -> {key, value}; a bare word gives an empty value.
std::pair<std::string_view, std::string_view> split_key_value(std::string_view item);
std::string lower(std::string_view text);

}  // namespace vnt::sim
