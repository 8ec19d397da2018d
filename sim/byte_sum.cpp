#include "sim/byte_sum.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vnt::sim {

namespace {

// The sum of (b XOR flip) over the bytes.
std::uint64_t flipped_sum(std::span<const std::uint8_t> bytes, std::uint8_t flip)
{
    std::uint64_t total = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    // A sum of absolute differences against zero adds sixteen bytes into two 64-bit lanes.
    const __m128i zero = _mm_setzero_si128();
    const __m128i mask = _mm_set1_epi8(static_cast<char>(flip));
    __m128i lanes = zero;
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
        lanes = _mm_add_epi64(lanes, _mm_sad_epu8(_mm_xor_si128(chunk, mask), zero));
    }
    total = static_cast<std::uint64_t>(_mm_cvtsi128_si64(lanes)) +
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(lanes, lanes)));
#endif
    for (; i < bytes.size(); ++i)
        total += static_cast<std::uint8_t>(bytes[i] ^ flip);
    return total;
}

}  // namespace

std::uint32_t unsigned_sum(std::span<const std::uint8_t> bytes)
{
    return static_cast<std::uint32_t>(flipped_sum(bytes, 0));
}

std::uint32_t signed_sum(std::span<const std::uint8_t> bytes)
{
    // b XOR 0x80 is the signed value of b plus 128.
    return static_cast<std::uint32_t>(flipped_sum(bytes, 0x80) - 128 * static_cast<std::uint64_t>(bytes.size()));
}

}  // namespace vnt::sim
