// The values UID encryption derives from a chip's UID (its first 8 bytes)
// and the operator's key: digests of the UID followed by the key, and the
// XORS fold with the mixing table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vnt {

inline constexpr std::size_t uid_used_bytes = 8;
using uid_bytes = std::span<const std::uint8_t, uid_used_bytes>;

// 32 lower-case hexadecimal digits of MD5(uid + key); nothing for an empty
// key (refused) or when the digest cannot be computed.
std::optional<std::string> MD5_encrypted(uid_bytes uid, std::span<const std::uint8_t> key);
// 40 upper-case digits of SHA-1(uid + key); nothing when it cannot be computed.
std::optional<std::string> SHA1_encrypted(uid_bytes uid, std::span<const std::uint8_t> key);
// 64 upper-case digits of SHA-256(uid + key); nothing when it cannot be computed.
std::optional<std::string> sha256_encrypted(uid_bytes uid, std::span<const std::uint8_t> key);
// R[i mod 8] ^= table[i] ^ M[i] over M = uid + key (at most 40 bytes).
std::array<std::uint8_t, uid_used_bytes> XORS_encrypted(uid_bytes uid, std::span<const std::uint8_t> key);

// The first n bytes of a hexadecimal text, two digits (either case) per
// byte; digits missing from a short text count as 0.
std::vector<std::uint8_t> hex_string_to_bytes(std::string_view text, std::size_t n);
// The text as pairs of characters, each followed by a blank.
std::string str_ge(std::string_view text);

}  // namespace vnt
