/*
 * Runs each `golden_headers` row on the connected link and checks the first transfer, which is the
 * 64-byte header. Bytes 0 to 31 must equal `first_32_bytes`, bytes 32 to 63 must equal the row's
 * parameters padded with zeros, and the whole header must match `outBuff64`. A second test checks
 * that a refused write block is resent unchanged.
 */
#include <gtest/gtest.h>

#include "core/globals.h"
#include "golden_headers.h"
#include "link/packet.h"
#include "link_fixture.h"

namespace vnt::test {
namespace {

class header_bytes : public fake_link_test, public ::testing::WithParamInterface<golden_header> {};

TEST_P(header_bytes, match_the_layout)
{
    const golden_header& g = GetParam();
    // The fill is set before the command runs, because the uniform rows expect header bytes that
    // differ from the 0x01 row.
    outBuff32k.fill(g.out_fill);
    g.run();
    const auto sent = fake.transfers();
    ASSERT_FALSE(sent.empty());
    ASSERT_EQ(sent[0].bytes.size(), 64u);
    EXPECT_EQ(hex(sent[0].bytes.data(), 32), g.first_32_bytes);
    std::vector<std::uint8_t> parameters(32, 0);
    const std::string p = g.parameters;
    // The parameter text is read two hex digits at a time. "112233" gives 0x11, 0x22 and 0x33,
    // followed by 29 zero bytes.
    for (std::size_t i = 0; i < p.size() / 2; ++i) {
        parameters[i] = static_cast<std::uint8_t>(std::stoul(p.substr(2 * i, 2), nullptr, 16));
    }
    EXPECT_EQ(hex(sent[0].bytes.data() + 32, 32), hex(parameters.data(), 32));
    EXPECT_EQ(hex(outBuff64.data(), 64), hex(sent[0].bytes.data(), 64)) << "outBuff64 keeps the header as sent";
}

INSTANTIATE_TEST_SUITE_P(all_commands, header_bytes, ::testing::ValuesIn(golden_headers),
                         [](const auto& p) { return std::string(p.param.name); });

// A refused block goes again with the very same header and data.
TEST_F(fake_link_test, repeated_object_write_resends_same_header_and_data)
{
    outBuff32k[100] = 0x5A;
    fake.queue_pass();
    fake.queue_refusal();
    fake.queue_pass();
    fake.queue_pass();
    // This is one 0x8000 block, so a round is header write, reply read, data write, reply read.
    // The refused data forces a second round, giving 8 transfers: indices 0 and 4 are the headers,
    // and 2 and 6 are the data.
    ASSERT_EQ(cusb.ObjWrit(0x8000, 0x10000, 0x8000, 0x40000), 0u);
    const auto t = fake.transfers();
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[0].bytes, t[4].bytes);
    EXPECT_EQ(t[2].bytes, t[6].bytes);
    EXPECT_EQ(t[2].bytes[100], 0x5A);
}

}  // namespace
}  // namespace vnt::test
