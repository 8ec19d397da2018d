/*
 * Checks unsigned_sum and signed_sum against plain byte-by-byte loops. signed_sum counts each byte
 * as int8_t and wraps the total into uint32_t.
 */
#include "sim/byte_sum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace vnt::sim {
namespace {

TEST(ByteSum, SignedAndUnsignedValues)
{
    const std::vector<std::uint8_t> bytes{0xFF, 0x01, 0x80};
    EXPECT_EQ(unsigned_sum(bytes), 0x180u);
    // 0xFF counts as -1 and 0x80 as -128, so the signed total is -128 wrapped to 32 bits, while
    // the unsigned total is 255 + 1 + 128 = 0x180.
    EXPECT_EQ(signed_sum(bytes), static_cast<std::uint32_t>(-1 + 1 - 128));
    EXPECT_EQ(unsigned_sum({}), 0u);
    EXPECT_EQ(signed_sum({}), 0u);
}

// Lengths around the sixteen-byte steps, with random and extreme bytes.
TEST(ByteSum, AgreesWithBytewiseSumsForEveryLength)
{
    std::mt19937 gen(7);
    // A fill of -1 means random bytes from the fixed seed; 0x7F and 0x80 are the extreme signed
    // bytes, and 32768 bytes of 0xFF give an unsigned total of 0x7F8000.
    for (std::size_t length : {1u, 15u, 16u, 17u, 31u, 33u, 2048u, 32768u, 32769u}) {
        for (int fill : {-1, 0x00, 0x7F, 0x80, 0xFF}) {
            std::vector<std::uint8_t> bytes(length);
            for (auto& b : bytes)
                b = static_cast<std::uint8_t>(fill < 0 ? gen() : static_cast<unsigned>(fill));
            std::uint32_t unsigned_total = 0, signed_total = 0;
            for (std::uint8_t b : bytes) {
                unsigned_total += b;
                signed_total += static_cast<std::uint32_t>(static_cast<std::int8_t>(b));
            }
            EXPECT_EQ(unsigned_sum(bytes), unsigned_total) << length << " bytes of " << fill;
            EXPECT_EQ(signed_sum(bytes), signed_total) << length << " bytes of " << fill;
        }
    }
}

}  // namespace
}  // namespace vnt::sim
