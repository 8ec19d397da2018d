// What commands leave in the buffers: uniform blocks expanded, replies in
// inBuff64, the reply fields callers read.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/globals.h"
#include "link/cusb.h"
#include "link/packet.h"
#include "link_fixture.h"

namespace vnt::test {
namespace {

// Builds a "Pass " reply with byte 29 set to 1 and byte 30 holding a fill value. The tests below
// show that this reply makes a read fill the whole 32 KiB block with byte 30 instead of reading a
// data phase.
std::vector<std::uint8_t> uniform_reply(std::uint8_t value)
{
    std::vector<std::uint8_t> reply = reply_bytes("Pass ");
    reply[29] = 1;
    reply[30] = value;
    return reply;
}

bool block_is(std::uint8_t value)
{
    // Checks only the first 32768 bytes, which is one block. The rest of inBuff32k is not
    // examined.
    return std::all_of(inBuff32k.begin(), inBuff32k.begin() + 32768, [=](std::uint8_t b) { return b == value; });
}

TEST_F(fake_link_test, uniform_object_read_fills_block_without_data_phase)
{
    // The 0x5A pre-fill makes a block that was left untouched fail the check, so the zeros seen
    // afterwards must come from the reply.
    inBuff32k.fill(0x5A);
    fake.queue_read(uniform_reply(0x00));
    ASSERT_EQ(cusb.ObjRead(0, 0x8000, 0x8000), 0u);
    EXPECT_TRUE(block_is(0x00));
    // The record ends after the 65-byte reply, so no 32769-byte data read follows a uniform reply.
    EXPECT_EQ(fake.summary(), "W01:64/100 R81:65/5000");
}

TEST_F(fake_link_test, user_read_takes_a_64_byte_uniform_reply_in_place_of_data)
{
    fake.queue_pass();
    // The pass answers UserRead's first reply. The uniform reply then answers its data-phase read.
    fake.queue_read(uniform_reply(0xFF));
    ASSERT_EQ(cusb.UserRead(0, 0x8000, 0x10000), 0u);
    EXPECT_TRUE(block_is(0xFF));
    EXPECT_EQ(inBuff64[29], 1);
    EXPECT_EQ(inBuff64[30], 0xFF);
}

TEST_F(fake_link_test, uniform_blocks_are_announced_without_data)
{
    for (std::uint8_t value : {std::uint8_t{0xFF}, std::uint8_t{0x00}}) {
        fake.clear_record();
        outBuff32k.fill(value);
        fake.queue_pass();
        fake.queue_pass();
        // The record holds only the header, the acknowledgement and a result read with a 1000 ms
        // wait, instead of the 32 KiB write and the 5000 ms wait.
        EXPECT_EQ(cusb.ObjWrit(0, 0x8000, 0, 0x8000), 0u);
        EXPECT_EQ(fake.summary(), "W01:64/100 R81:65/100 R81:65/1000");
        fake.clear_record();
        fake.queue_pass();
        EXPECT_EQ(cusb.UserWrit(0, 0x8000, 0x8000), 0u);
        EXPECT_EQ(fake.summary(), "W01:64/100 R81:65/1000");
    }
}

TEST_F(fake_link_test, uniform_object_write_results)
{
    outBuff32k.fill(0xFF);
    // The second refusal is the block's result, so the write returns 4.
    fake.queue_refusal();  // the first reply is not examined
    fake.queue_refusal();
    EXPECT_EQ(cusb.ObjWrit(0, 0x8000, 0, 0x8000), 4u);
    fake.queue_pass();
    // Only the first reply arrives here, so the missing result gives 3. In the next call nothing
    // is queued, the first read times out, and the result is 1.
    EXPECT_EQ(cusb.ObjWrit(0, 0x8000, 0, 0x8000), 3u);
    EXPECT_EQ(cusb.ObjWrit(0, 0x8000, 0, 0x8000), 1u);
}

TEST_F(fake_link_test, one_different_byte_sends_the_whole_block)
{
    outBuff32k.fill(0xFF);
    // One differing byte, even the last one, makes the block non-uniform, so the full data phase
    // is sent.
    outBuff32k[32767] = 0xFE;
    fake.queue_pass();
    fake.queue_pass();
    EXPECT_EQ(cusb.ObjWrit(0, 0x8000, 0, 0x8000), 0u);
    EXPECT_EQ(fake.summary(), "W01:64/100 R81:65/100 W01:32768/200 R81:65/5000");
}

TEST_F(fake_link_test, open_pauses_before_its_reply)
{
    fake.queue_pass();
    ASSERT_EQ(cusb.ObjInit(), 0u);
    // The fixture records every pause. ObjInit makes exactly one, of 200 ms.
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(200)});
}

TEST_F(fake_link_test, job_block_goes_byte_for_byte)
{
    for (std::size_t i = 0; i < 2048; ++i) {
        // Multiplying by 7 and truncating gives a varying, non-uniform pattern, so any shifted or
        // dropped byte shows. For example, i = 37 gives 259, which is stored as 3.
        wusb.data()[i] = static_cast<std::uint8_t>(i * 7);
    }
    fake.queue_pass();
    fake.queue_pass();
    ASSERT_EQ(cusb.OptionDownLoad(), 0u);
    const auto t = fake.transfers();
    // The four transfers are header, acknowledgement, data and final reply, so t[2] is the
    // 2048-byte data write.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_TRUE(std::equal(t[2].bytes.begin(), t[2].bytes.end(), wusb.data(), wusb.data() + 2048));
}

TEST_F(fake_link_test, id_reply_gives_the_chip_id)
{
    std::vector<std::uint8_t> reply = reply_bytes("Pass ");
    reply[32] = 0x17;
    reply[33] = 0x40;
    reply[34] = 0xEF;
    fake.queue_read(reply);
    ASSERT_EQ(cusb.ObjReadID_9F(), 0u);
    // Byte 34 becomes the high byte and byte 32 the low byte: 0xEF, 0x40 and 0x17 combine to
    // 0xEF4017.
    EXPECT_EQ(reply_chip_id(), 0xEF4017u);
}

TEST_F(fake_link_test, secreg_write_checksum_covers_all_32k_but_sends_8k)
{
    outBuff32k.fill(0);
    outBuff32k[0] = 1;
    outBuff32k[20000] = 2;  // left over from an earlier block
    fake.queue_pass();
    fake.queue_pass();
    ASSERT_EQ(cusb.ObjWriteOtpSecReg(), 0u);
    const auto t = fake.transfers();
    // The checksum at header offset 24 is 1 + 2 = 3. It includes byte 20000 even though only 8192
    // bytes are sent.
    EXPECT_EQ(load_le32(&t[0].bytes[24]), 3u);
    EXPECT_EQ(t[2].bytes.size(), 8192u);
}

}  // namespace
}  // namespace vnt::test
