/*
 * Holds the process-wide read-twice switch and computes SHA-256 digests through OpenSSL's EVP
 * interface. read_comparison takes first-pass digests with keep(). compare() then checks each
 * second-pass block against the digest at the same index, noting the first differing address and a
 * count, which failure_lines() turns into three message lines.
 */
#include "engine/read_twice.h"

#include <atomic>
#include <memory>

#include <openssl/evp.h>

#include "core/hex_text.h"
#include "engine/texts.h"

namespace vnt {

namespace {

std::atomic<bool> twice{false};

constexpr std::uint32_t block_bytes = 32768;

constexpr bi_text reads_differ{"The two reads differ", "两次读取的数据不一致"};
constexpr bi_text first_block{"First 0x", "首块 0x"};
constexpr bi_text blocks_differ{"Blocks differing: ", "不一致的块数: "};

}  // namespace

void set_read_twice(bool on) { twice = on; }
bool read_twice() { return twice; }

std::optional<block_digest> digest_of(std::span<const std::uint8_t> bytes)
{
    block_digest digest{};
    unsigned int length = 0;
    // The unique_ptr frees the context on every return, the failure returns included.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest.data(), &length) != 1 || length != digest.size())
        return std::nullopt;
    return digest;
}

void read_comparison::compare(std::size_t index, std::uint32_t address, std::span<const std::uint8_t> block)
{
    // An index past the first pass, a missing first digest or a failed second digest all fall
    // through and count as differing.
    if (index < first_.size() && first_[index] && first_[index] == digest_of(block))
        return;
    if (!first_difference_)
        first_difference_ = address;
    ++differing_;
}

std::vector<std::string> read_comparison::failure_lines() const
{
    if (!first_difference_)
        return {};
    // The range covers one 32 KiB block: a first difference at 0x8000 is shown as ending at
    // 0xFFFF.
    const std::uint32_t last = *first_difference_ + block_bytes - 1;
    return {std::string(pick(reads_differ)),
            std::string(pick(first_block)) + decToHex1b(*first_difference_, 8) + "-0x" + decToHex1b(last, 8),
            std::string(pick(blocks_differ)) + std::to_string(differing_)};
}

}  // namespace vnt
