// Whole firmware regions and job blocks to and from programmer memory.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/globals.h"
#include "link/region_transfer.h"
#include "link_fixture.h"

namespace vnt::test {
namespace {

class region_transfer : public fake_link_test {
protected:
    // The first hook returns connection_result at the moment it is called, so a test sets that
    // field before the call it affects. The second hook appends each progress value in order.
    region_hooks hooks{[this] { return connection_result; }, [this](std::uint32_t v) { progress.push_back(v); }};
    std::uint32_t connection_result = 0;
    std::vector<std::uint32_t> progress;
};

std::string repeat(const std::string& item, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += " " + item;
    }
    return out;
}

TEST_F(region_transfer, core_firmware_erased_then_written_in_four_blocks)
{
    // Each 32768-byte block holds its one-based index. Byte 40000, for example, is 40000 / 32768 +
    // 1 = 2, so it is in the second block.
    for (std::size_t i = 0; i < mainCore_buff.size(); ++i) {
        mainCore_buff[i] = static_cast<std::uint8_t>(i / 32768 + 1);
    }
    // One positive reply for the erase, then one for each block's header.
    fake.queue_pass();  // erase
    for (int i = 0; i < 4; ++i) {
        fake.queue_pass();
    }
    ASSERT_EQ(usb_write_core_updata(hooks), 0u);
    EXPECT_EQ(fake.summary(), "W01:64/100 R81:65/2000" + repeat("W01:64/100 R81:65/300 W01:32768/2000", 4));
    const auto t = fake.transfers();
    // The erase header carries the region's start at byte 8 and its end at byte 12. The span is
    // 0x20000, which is four 32768-byte blocks.
    EXPECT_EQ(load_le32(&t[0].bytes[8]), 0x08040000u);
    EXPECT_EQ(load_le32(&t[0].bytes[12]), 0x08060000u);
    for (std::size_t block = 0; block < 4; ++block) {
        // The first two transfers are the erase header and its reply. Block b then has its header
        // at 2 + 3b, its reply at 3 + 3b and its data at 4 + 3b.
        const auto& header = t[2 + 3 * block].bytes;
        EXPECT_EQ(load_le32(&header[8]), 0x08040000u + block * 32768);
        // Byte 20 holds the whole region's length, the same in every block header.
        EXPECT_EQ(load_le32(&header[20]), 0x20000u);
        const auto& data = t[4 + 3 * block].bytes;
        EXPECT_TRUE(std::all_of(data.begin(), data.end(), [&](std::uint8_t b) { return b == block + 1; }));
    }
}

TEST_F(region_transfer, application_copies_and_failures)
{
    fake.queue_pass();
    fake.queue_pass();
    fake.queue_pass();
    // Three replies: the erase, then two blocks, because 0x08060000 to 0x08070000 is 0x10000
    // bytes.
    ASSERT_EQ(usb_write_app2(hooks), 0u);
    EXPECT_EQ(load_le32(&fake.transfers()[0].bytes[8]), 0x08060000u);
    EXPECT_EQ(load_le32(&fake.transfers()[0].bytes[12]), 0x08070000u);

    fake.clear_record();
    fake.queue_refusal();
    EXPECT_EQ(usb_write_app(hooks), 3u) << "a refused erase";
    EXPECT_EQ(fake.summary(), "W01:64/100 R81:65/2000");

    fake.clear_record();
    // The erase and the first block pass. The second block's header is sent but gets no reply,
    // which gives result 2.
    fake.queue_pass();
    fake.queue_pass();
    EXPECT_EQ(usb_write_app(hooks), 2u) << "the second block got no reply";
    EXPECT_EQ(fake.summary(), "W01:64/100 R81:65/2000 W01:64/100 R81:65/300 W01:32768/2000 W01:64/100 R81:65/300");

    fake.clear_record();
    // A nonzero connection check is returned unchanged and nothing reaches the link.
    connection_result = 2;
    EXPECT_EQ(usb_write_app(hooks), 2u) << "the connection check's own result";
    EXPECT_EQ(fake.summary(), "");
}

TEST_F(region_transfer, application_read_fills_buffer_with_progress)
{
    std::vector<std::uint8_t> block(32768);
    for (std::uint8_t value : {std::uint8_t{0xA1}, std::uint8_t{0xB2}}) {
        std::fill(block.begin(), block.end(), value);
        // Each block needs a positive reply to its header and then its data. The summary shows
        // each data read asking for 32769 bytes, one more than the block holds.
        fake.queue_pass();
        fake.queue_read(block);
    }
    ASSERT_EQ(usb_Read_app(hooks), 0u);
    EXPECT_EQ(progress, (std::vector<std::uint32_t>{1, 0, 50, 90}));
    EXPECT_EQ(app_buff[0], 0xA1);
    EXPECT_EQ(app_buff[32767], 0xA1);
    EXPECT_EQ(app_buff[32768], 0xB2);
    EXPECT_EQ(app_buff[65535], 0xB2);
    EXPECT_EQ(fake.summary(), repeat("W01:64/100 R81:65/1000 R81:32769/2000", 2).substr(1));
}

TEST_F(region_transfer, job_block_to_work_area_and_back)
{
    // The last four bytes of a 2048-byte job block. They are checked again at the data transfer to
    // show the block went out whole.
    wusb.put_u32(2044, 0xCAFEF00D);
    fake.queue_pass();
    fake.queue_pass();
    ASSERT_EQ(usb_write_app_option(0x0800C000, hooks), 0u);
    EXPECT_EQ(progress, (std::vector<std::uint32_t>{1, 25, 98}));
    EXPECT_EQ(fake.summary(), "W01:64/100 R81:65/2000 W01:64/100 R81:65/300 W01:2048/2000");
    const auto t = fake.transfers();
    // Byte 7 of the block header is 2 for this 2048-byte block.
    EXPECT_EQ(t[2].bytes[7], 2) << "size code";
    EXPECT_EQ(load_le32(&t[4].bytes[2044]), 0xCAFEF00Du);

    fake.clear_record();
    progress.clear();
    fake.queue_pass();
    // Feeds back the written bytes as the read's data, so option1_buff must equal the job bytes
    // over 2048.
    fake.queue_read(t[4].bytes);
    ASSERT_EQ(usb_Read_app_option(0x0800C000, hooks), 0u);
    EXPECT_EQ(progress, (std::vector<std::uint32_t>{1, 99}));
    EXPECT_TRUE(std::equal(option1_buff.begin(), option1_buff.begin() + 2048, wusb.data()));

    fake.clear_record();
    // A refused erase at another address also gives 3.
    fake.queue_refusal();
    EXPECT_EQ(usb_write_app_option(0x08008000, hooks), 3u);
}

}  // namespace
}  // namespace vnt::test
