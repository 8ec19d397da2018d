#include "core/checksum.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/hex_text.h"

namespace vnt {
namespace {

#if defined(__SSE2__)

// The sum of (b XOR flip) over 32-byte blocks. psadbw adds 8 bytes at a time
// into 64-bit lanes that cannot overflow here.
std::uint32_t sum_blocks(const std::uint8_t* p, std::size_t blocks, std::uint8_t flip)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i mask = _mm_set1_epi8(static_cast<char>(flip));
    __m128i lanes_a = zero;
    __m128i lanes_b = zero;
    for (std::size_t i = 0; i < blocks; ++i, p += 32) {
        const __m128i a = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), mask);
        const __m128i b = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), mask);
        lanes_a = _mm_add_epi64(lanes_a, _mm_sad_epu8(a, zero));
        lanes_b = _mm_add_epi64(lanes_b, _mm_sad_epu8(b, zero));
    }
    const __m128i lanes = _mm_add_epi64(lanes_a, lanes_b);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si64(lanes) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(lanes, lanes)));
}

#else

// The sum of (b XOR flip) over 32-byte blocks, eight bytes at a time: the
// even and odd bytes of each word are added into four 16-bit lanes, folded
// into the total before they can overflow.
std::uint32_t sum_blocks(const std::uint8_t* p, std::size_t blocks, std::uint8_t flip)
{
    constexpr std::uint64_t lane_mask = 0x00FF00FF00FF00FFull;
    const std::uint64_t word_flip = 0x0101010101010101ull * flip;
    constexpr std::size_t blocks_per_fold = 32;  // 128 words x 2 x 255 < 65536
    std::uint32_t total = 0;
    while (blocks > 0) {
        const std::size_t n = std::min(blocks, blocks_per_fold);
        std::uint64_t lanes = 0;
        for (std::size_t i = 0; i < 4 * n; ++i) {
            std::uint64_t word;
            std::memcpy(&word, p + 8 * i, 8);
            word ^= word_flip;
            lanes += (word & lane_mask) + ((word >> 8) & lane_mask);
        }
        total += static_cast<std::uint32_t>((lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) +
                                            (lanes >> 48));
        p += 32 * n;
        blocks -= n;
    }
    return total;
}

#endif

constexpr std::size_t block_bytes = 32;

std::uint32_t flipped_sum(std::span<const std::uint8_t> bytes, std::uint8_t flip)
{
    const std::size_t blocks = bytes.size() / block_bytes;
    std::uint32_t total = sum_blocks(bytes.data(), blocks, flip);
    for (const std::uint8_t b : bytes.subspan(blocks * block_bytes)) {
        total += static_cast<std::uint8_t>(b ^ flip);
    }
    return total;
}

}  // namespace

std::uint32_t byte_sum(std::span<const std::uint8_t> bytes) { return flipped_sum(bytes, 0); }

std::uint32_t signed_byte_sum(std::span<const std::uint8_t> bytes)
{
    // b XOR 0x80 is the signed value of b plus 128.
    return flipped_sum(bytes, 0x80) - static_cast<std::uint32_t>(128 * bytes.size());
}

std::string checksum_text(std::uint32_t sum) { return decToHex(sum) + 'H'; }

}  // namespace vnt
