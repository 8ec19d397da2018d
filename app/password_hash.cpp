/*
 * Hashes passwords with OpenSSL's PBKDF2 into a self-describing text and checks a typed password
 * by parsing that text, deriving again with its salt and count, and comparing digests. Both paths
 * share derive, and parse refuses any text whose shape, count or hex lengths differ.
 */
#include "app/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <span>

namespace vnt::app {
namespace {

constexpr std::string_view scheme = "pbkdf2-sha256";
constexpr char separator = '$';
constexpr std::size_t salt_bytes = 16;
constexpr std::size_t digest_bytes = 32;

using salt = std::array<unsigned char, salt_bytes>;
using digest = std::array<unsigned char, digest_bytes>;

std::optional<digest> derive(std::string_view password, std::span<const unsigned char> salt_of, unsigned iterations)
{
    digest out{};
    // The int casts bound password, salt and count; parse keeps the count within int, and any
    // return other than 1 counts as failure.
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt_of.data(),
                          static_cast<int>(salt_of.size()), static_cast<int>(iterations), EVP_sha256(),
                          static_cast<int>(out.size()), out.data()) != 1)
        return std::nullopt;
    return out;
}

std::string hex(std::span<const unsigned char> bytes)
{
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    for (const unsigned char b : bytes) {
        // High nibble first, in lowercase, so each byte becomes two characters: 0xA5 gives a5.
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0x0F]);
    }
    return text;
}

// Exactly `N` bytes in hexadecimal, else nothing.
template <std::size_t N>
std::optional<std::array<unsigned char, N>> from_hex(std::string_view text)
{
    std::array<unsigned char, N> bytes{};
    // The length is checked first, so a salt of 31 or 33 characters is refused before any parsing.
    if (text.size() != 2 * N)
        return std::nullopt;
    for (std::size_t i = 0; i < N; ++i) {
        const char* pair = text.data() + 2 * i;
        // from_chars must consume both characters of the pair; a non-hex character such as 'g'
        // stops it early and refuses the whole text.
        if (std::from_chars(pair, pair + 2, bytes[i], 16).ptr != pair + 2)
            return std::nullopt;
    }
    return bytes;
}

// The next field up to the separator (or the end); `rest` moves past it.
std::string_view next_field(std::string_view& rest)
{
    const auto end = rest.find(separator);
    const std::string_view field = rest.substr(0, end);
    // With no separator left the rest becomes empty, so later calls return empty fields; parse has
    // already required exactly three separators.
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return field;
}

struct parsed_hash {
    unsigned iterations = 0;
    salt salt_of{};
    digest expected{};
};

std::optional<parsed_hash> parse(std::string_view stored)
{
    // Exactly three separators give four fields, and the first must name the scheme, as in
    // pbkdf2-sha256$600000$ followed by 32 hex salt characters, $, and 64 hex digest characters.
    if (std::ranges::count(stored, separator) != 3 || next_field(stored) != scheme)
        return std::nullopt;
    parsed_hash hash;
    const std::string_view count = next_field(stored);
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), hash.iterations);
    const auto salt_of = from_hex<salt_bytes>(next_field(stored));
    const auto expected = from_hex<digest_bytes>(next_field(stored));
    // The count must be a whole decimal number with no trailing text, nonzero and within int,
    // since derive passes it as int.
    if (error != std::errc{} || end != count.data() + count.size() || hash.iterations == 0 ||
        hash.iterations > static_cast<unsigned>(std::numeric_limits<int>::max()) || !salt_of || !expected)
        return std::nullopt;
    hash.salt_of = *salt_of;
    hash.expected = *expected;
    return hash;
}

}  // namespace

std::optional<std::string> hash_password(std::string_view password, unsigned iterations)
{
    salt salt_of{};
    // A fresh random salt for each hash, so the same password hashed twice gives two different
    // texts.
    if (RAND_bytes(salt_of.data(), static_cast<int>(salt_of.size())) != 1)
        return std::nullopt;
    const auto derived = derive(password, salt_of, iterations);
    if (!derived)
        return std::nullopt;
    return std::string(scheme) + separator + std::to_string(iterations) + separator + hex(salt_of) + separator +
           hex(*derived);
}

bool password_matches(std::string_view stored, std::string_view password)
{
    const auto hash = parse(stored);
    if (!hash)
        return false;
    const auto derived = derive(password, hash->salt_of, hash->iterations);
    // CRYPTO_memcmp compares all 32 bytes in a time that does not depend on where they first
    // differ; a failed derivation counts as no match.
    return derived && CRYPTO_memcmp(derived->data(), hash->expected.data(), digest_bytes) == 0;
}

}  // namespace vnt::app
