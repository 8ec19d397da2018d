/*
 * Checks the digest helpers that combine a device UID with a key. MD5, SHA-1 and SHA-256 hash the
 * UID bytes followed by the key and return hex text. XORS_encrypted mixes both with mixing_table.
 */
#include "features/uid_digests.h"

#include <gtest/gtest.h>

#include <string_view>

#include "features/mixing_table.h"

namespace vnt {
namespace {

std::span<const std::uint8_t> bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// first<uid_used_bytes>() needs the text to have at least that many bytes.
uid_bytes uid_of(std::string_view eight) { return bytes(eight).first<uid_used_bytes>(); }

constexpr std::string_view sha_message = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

TEST(UidDigests, StandardTestVectors)
{
    // RFC 1321 "message digest"; FIPS 180 two-block message.
    EXPECT_EQ(MD5_encrypted(uid_of("message "), bytes("digest")), "f96b697d7cb7938d525a2f31aaf161d0");
    // Splitting a known message into an 8-byte UID and the rest still gives that message's digest,
    // which shows the UID is hashed first with the key straight after. MD5 text comes out in lower
    // case and the SHA texts in upper case.
    EXPECT_EQ(SHA1_encrypted(uid_of(sha_message.substr(0, 8)), bytes(sha_message.substr(8))),
              "84983E441C3BD26EBAAE4AA1F95129E5E54670F1");
    EXPECT_EQ(sha256_encrypted(uid_of(sha_message.substr(0, 8)), bytes(sha_message.substr(8))),
              "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1");
}

TEST(UidDigests, UidAloneAndMd5RefusesAnEmptyKey)
{
    const std::uint8_t uid[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(SHA1_encrypted(uid_bytes(uid), {}), "DD5783BCF1E9002BC00AD5B83A95ED6E4EBB4AD5");
    // MD5 with an empty key returns nothing, while SHA-1 hashes the UID alone.
    EXPECT_FALSE(MD5_encrypted(uid_bytes(uid), {}));
    EXPECT_EQ(MD5_encrypted(uid_bytes(uid), bytes("abc")), "689e31545ed3fc79154c6909faa3a540");
}

TEST(UidDigests, XorsFoldsTableUidAndKey)
{
    const std::uint8_t uid[8] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};
    const auto plain = XORS_encrypted(uid_bytes(uid), {});
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(plain[i], uid[i] ^ mixing_table[i]) << i;

    const std::uint8_t key[3] = {0xFF, 0x00, 0x0F};
    const auto keyed = XORS_encrypted(uid_bytes(uid), key);
    // Key byte j is folded in together with mixing_table[8 + j]. Bytes past the key's length stay
    // as they were, so byte 3 equals plain[3].
    EXPECT_EQ(keyed[0], plain[0] ^ mixing_table[8] ^ 0xFF);
    EXPECT_EQ(keyed[1], plain[1] ^ mixing_table[9]);
    EXPECT_EQ(keyed[2], plain[2] ^ mixing_table[10] ^ 0x0F);
    EXPECT_EQ(keyed[3], plain[3]);
    EXPECT_EQ(XORS_encrypted(uid_bytes(uid), key), keyed);
}

TEST(UidDigests, HexTextHelpers)
{
    // Three bytes are taken from five digits. The odd last digit becomes the high nibble, giving
    // 0x70.
    EXPECT_EQ(hex_string_to_bytes("0aFf7", 3), (std::vector<std::uint8_t>{0x0A, 0xFF, 0x70}));
    // str_ge puts a blank after each pair of characters.
    EXPECT_EQ(str_ge("A1B2C3"), "A1 B2 C3 ");
    EXPECT_EQ(str_ge(""), "");
}

}  // namespace
}  // namespace vnt
