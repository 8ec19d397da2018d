/*
 * Tests serial_number_editor, which edits the serial-number fields of a job and mirrors 16 bytes
 * between the job and a chip image at the chosen address. set_address parses the typed hex and
 * checks it against the chip size. It then stores the address or falls back to 0x20, adding log
 * lines to messages(). open() shows and checks the stored address. The width, step and quantity
 * setters validate their text, and ok() returns a message box only when the job cannot be used.
 */
#include "features/serial_number.h"

#include <gtest/gtest.h>

#include <vector>

namespace vnt {
namespace {

class SerialNumber : public ::testing::Test {
protected:
    // Sets up a chip of `size` bytes with a serial of `width` bytes at the default address. The
    // image is 3072 bytes longer than the chip and filled with 0xFF.
    void chip(std::uint32_t size, std::uint8_t width)
    {
        job.set_chip_size(size);
        job.set_sn_size(width);
        job.set_sn_addr(serial_default_addr);
        image.assign(size + 3072, 0xFF);
    }

    wusb_def job;
    std::vector<std::uint8_t> image;
};

TEST_F(SerialNumber, AddressCheckRefusesOrConfirms)
{
    struct address_case {
        std::uint32_t size;
        std::uint8_t width;
        const char* typed;
        std::uint32_t stored;
        const char* first_message;  // "" when none
    };
    // On the 512-byte chip, 0x1FC + 4 = 0x200 ends exactly at the chip's end and is accepted
    // silently, while 0x1FE + 4 runs past it. On the 65536-byte chip, 0x7FFC..0x7FFF ends at 32767
    // and is accepted, while 0x7FFE is not.
    const address_case cases[] = {
        {512, 4, "000001FE", 0x20, "(set of address+byteSize) > (Device address)"},
        {512, 4, "000001FC", 0x1FC, ""},
        {65536, 4, "00007FFE", 0x20, "(set of address+byteSize) > (32767 address)"},
        {65536, 4, "0000 7FFC", 0x7FFC, "you set address = 0x0000 7FFC"},
        {65536, 4, "00010001", 0x20, "(set of address) > (Device address)"},
        {65536, 4, "00010000", 0x20, "(set of address) > (Device address)"},  // starts at the chip's end
        {65536, 4, "0000fffe", 0x20, "(set of address+byteSize) > (32767 address)"},
        {40000, 4, "00009C3E", 0x20, "(set of address+byteSize) > (Device address)"},  // past a ragged end
    };
    for (const auto& c : cases) {
        chip(c.size, c.width);
        serial_number_editor editor(job, image);
        editor.set_address(c.typed);
        EXPECT_EQ(job.sn_addr(), c.stored) << c.typed;
        if (*c.first_message == 0) {
            EXPECT_TRUE(editor.messages().empty()) << c.typed;
            continue;
        }
        ASSERT_FALSE(editor.messages().empty()) << c.typed;
        EXPECT_EQ(editor.messages().front().text, c.first_message);
        // When the address falls back to 0x20 on a chip larger than serial_block, a second line
        // confirms 0x20.
        if (c.stored == 0x20 && c.size > serial_block) {
            // the reset address is confirmed, the refused one never
            ASSERT_EQ(editor.messages().size(), 2u);
            EXPECT_EQ(editor.messages()[1], (log_line{log_colour::ok, "you set address = 0x00000020"}));
        }
    }
}

TEST_F(SerialNumber, ChipTooSmallForTheResetAddressStopsAfterOneRetry)
{
    // On a 32-byte chip, 0x20 plus 4 does not fit either. After the fallback the editor stops with
    // a single message instead of retrying again.
    chip(32, 4);
    serial_number_editor editor(job, image);
    editor.set_address("0000001E");
    EXPECT_EQ(job.sn_addr(), 0x20u);
    EXPECT_EQ(editor.messages().size(), 1u);
}

TEST_F(SerialNumber, StartValueMirrorsTheImage)
{
    chip(1024, 3);
    // Bytes 0x40..0x4F of the image hold 0 to 15, so each mirrored byte shows where it came from.
    for (std::size_t i = 0; i < 16; ++i)
        image[0x40 + i] = static_cast<std::uint8_t>(i);
    serial_number_editor editor(job, image);
    editor.set_address("00000040");
    // All 16 bytes are copied into the job whatever the width.
    EXPECT_EQ(job.sn_data()[15], 15);
    EXPECT_EQ(editor.byte_text(3), "03");  // beyond the width, still shown
    EXPECT_EQ(editor.enabled_bytes(), 3u);
    // Rows hold 8 bytes, so the second row starts at 0x40 + 8 = 0x48.
    EXPECT_EQ(editor.row_addresses()[1], "00000048");

    // Lower-case input is accepted and shown in upper case, and the byte goes to both the job and
    // the image.
    editor.edit_byte(0, "a5");
    EXPECT_EQ(job.sn_data()[0], 0xA5);
    EXPECT_EQ(image[0x40], 0xA5);
    EXPECT_EQ(editor.byte_text(0), "A5");
    editor.edit_byte(1, "x");  // one character: byte kept, all 16 written back
    EXPECT_EQ(job.sn_data()[1], 1);
    editor.edit_byte(1, "zz");  // non-digits count as 0
    EXPECT_EQ(image[0x41], 0);
}

TEST_F(SerialNumber, AddressOutsideTheImageBufferIsNeverTouched)
{
    chip(1024, 4);
    // The image is cut to exactly the chip size, so the refused address lies far outside the span.
    image.resize(1024);
    serial_number_editor editor(job, std::span(image).first(1024));
    job.sn_data()[0] = 0x77;
    editor.set_address("FFFFFFF8");  // refused; mirror skipped, then 0x20 read back
    EXPECT_EQ(job.sn_addr(), 0x20u);
    // The 0xFF read from 0x20 overwrites the 0x77, which shows the fallback address was read back.
    EXPECT_EQ(job.sn_data()[0], 0xFF);
}

TEST_F(SerialNumber, OpeningShowsAndChecksTheStoredAddress)
{
    chip(65536, 4);
    image[0x20] = 0x99;
    serial_number_editor editor(job, image);
    editor.open();
    // A valid address is shown in two groups of four digits and confirmed once.
    EXPECT_EQ(editor.address_text(), "0000 0020");
    EXPECT_EQ(editor.messages(), (log_lines{{log_colour::ok, "you set address = 0x0000 0020"}}));
    EXPECT_EQ(job.sn_data()[0], 0x99);

    // 0x7FFE + 4 runs past 32767, so opening resets to 0x20. It shows that address without the
    // blank and logs an ng line before the confirmation.
    job.set_sn_addr(0x7FFE);  // e.g. from a project
    editor.open();
    EXPECT_EQ(job.sn_addr(), 0x20u);
    EXPECT_EQ(editor.address_text(), "00000020");
    ASSERT_EQ(editor.messages().size(), 2u);
    EXPECT_EQ(editor.messages()[0].colour, log_colour::ng);
}

TEST_F(SerialNumber, WidthStepAndQuantityRules)
{
    chip(1024, 0);
    serial_number_editor editor(job, image);
    editor.open();
    // A stored width of 0 becomes 1 when the editor opens.
    EXPECT_EQ(job.sn_size(), 1);

    EXPECT_TRUE(editor.set_width("16"));
    EXPECT_EQ(job.sn_size(), 16);
    // 17 is refused, and the width stays 16.
    EXPECT_FALSE(editor.set_width("17"));
    EXPECT_EQ(job.sn_size(), 16);

    for (const char* bad : {"0", "256", "300", "1x"}) {
        // Zero, values above 255 and text that is not a whole number all fall back to a step of 1,
        // and the returned text shows that.
        EXPECT_EQ(editor.set_step(bad), "1") << bad;
        EXPECT_EQ(job.sn_step(), 1u);
    }
    EXPECT_EQ(editor.set_step("255"), "255");
    EXPECT_EQ(job.sn_step(), 255u);

    editor.set_quantity("999999");
    EXPECT_EQ(job.sn_count(), 999999u);
}

TEST_F(SerialNumber, OkNeedsTheFeatureOnAndAQuantity)
{
    chip(1024, 2);
    serial_number_editor editor(job, image);
    job.set_sn_count(10);
    const auto off = editor.ok();
    ASSERT_TRUE(off);
    // With the feature off, ok() returns an error box even though a quantity is set.
    EXPECT_EQ(*off,
              (message_box_text{"error", "SerialNumEnable select = false !", "Re select SerialNumEnable = true "}));

    editor.set_enabled(true);
    job.set_sn_count(0);
    job.set_language(1);
    const auto no_quantity = editor.ok();
    ASSERT_TRUE(no_quantity);
    // A quantity of 0 is refused, and language 1 selects the Chinese text.
    EXPECT_EQ(no_quantity->line1, "当前生产数量是 = 0 个");

    job.set_sn_count(1);
    EXPECT_FALSE(editor.ok());
    // cancel() turns the feature back off.
    editor.cancel();
    EXPECT_EQ(job.sn_enable(), 0);
}

}  // namespace
}  // namespace vnt
