/*
 * Turns an 8-byte chip UID and an operator key into derived values: hexadecimal text of an MD5,
 * SHA-1 or SHA-256 digest of the UID followed by the key, computed through OpenSSL's EVP
 * interface, or an 8-byte XOR fold against the mixing table. Digest text goes back to stored bytes
 * through hex_string_to_bytes and is spaced for display by str_ge.
 */
#include "features/uid_digests.h"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "features/mixing_table.h"

namespace vnt {

namespace {

// The UID takes the first uid_used_bytes table entries, so a longer key is cut and table indices
// never pass the table's end.
constexpr std::size_t max_key_bytes = mixing_table.size() - uid_used_bytes;

// High nibble first: 0xA7 with lower_digits gives "a7"; an empty span gives an empty string.
std::string hex_text(std::span<const std::uint8_t> bytes, const char* digits)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 0x0F]);
    }
    return text;
}

constexpr const char* upper_digits = "0123456789ABCDEF";
constexpr const char* lower_digits = "0123456789abcdef";

// The digest of uid followed by key as hexadecimal text.
std::optional<std::string> digest_text(const EVP_MD* md, uid_bytes uid, std::span<const std::uint8_t> key,
                                       const char* digits)
{
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // Any failing step gives nothing; an empty key skips the second update, so the digest covers
    // the UID alone.
    if (!ctx || md == nullptr || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), uid.data(), uid.size()) != 1 ||
        (!key.empty() && EVP_DigestUpdate(ctx.get(), key.data(), key.size()) != 1) ||
        EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1)
        return std::nullopt;
    // Only the first length bytes hold digest output: 16 for MD5, 20 for SHA-1, 32 for SHA-256.
    return hex_text(std::span(digest).first(length), digits);
}

int digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

}  // namespace

std::optional<std::string> MD5_encrypted(uid_bytes uid, std::span<const std::uint8_t> key)
{
    // Only MD5 refuses an empty key; the SHA variants digest the UID by itself.
    if (key.empty())
        return std::nullopt;
    return digest_text(EVP_md5(), uid, key, lower_digits);
}

std::optional<std::string> SHA1_encrypted(uid_bytes uid, std::span<const std::uint8_t> key)
{
    return digest_text(EVP_sha1(), uid, key, upper_digits);
}

std::optional<std::string> sha256_encrypted(uid_bytes uid, std::span<const std::uint8_t> key)
{
    return digest_text(EVP_sha256(), uid, key, upper_digits);
}

std::array<std::uint8_t, uid_used_bytes> XORS_encrypted(uid_bytes uid, std::span<const std::uint8_t> key)
{
    std::array<std::uint8_t, uid_used_bytes> result{};
    const std::size_t key_bytes = std::min(key.size(), max_key_bytes);
    // The message is the UID followed by the kept key bytes; index 8, the first key byte, folds
    // into result[0] with table[8], index 9 into result[1].
    for (std::size_t i = 0; i < uid_used_bytes + key_bytes; ++i) {
        const std::uint8_t message = i < uid_used_bytes ? uid[i] : key[i - uid_used_bytes];
        result[i % uid_used_bytes] ^= static_cast<std::uint8_t>(mixing_table[i] ^ message);
    }
    return result;
}

std::vector<std::uint8_t> hex_string_to_bytes(std::string_view text, std::size_t n)
{
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) {
        // With "A7F" and n 2 the result is A7 F0; non-digits count as 0 and characters past 2n are
        // ignored.
        const int high = 2 * i < text.size() ? digit_value(text[2 * i]) : 0;
        const int low = 2 * i + 1 < text.size() ? digit_value(text[2 * i + 1]) : 0;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return bytes;
}

std::string str_ge(std::string_view text)
{
    std::string spaced;
    // Every pair, the last too, gets a trailing blank, so "A7F3" gives "A7 F3 "; an odd length
    // leaves one character in the last pair.
    for (std::size_t i = 0; i < text.size(); i += 2) {
        spaced += text.substr(i, 2);
        spaced += ' ';
    }
    return spaced;
}

}  // namespace vnt
