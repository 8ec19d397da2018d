/*
 * Tests buffer_editor over a plain byte vector. The fixture sets the chip and security sizes in a
 * wusb_def and builds an image of the chip size plus 3072 bytes, and with_image opens an editor
 * over that job and image. Each test then drives the editor through its public calls and checks
 * the view text, address clamping, tab bounds, overtyping, fill, copy checks and reveal against
 * the bytes of the vector.
 */
#include "files/buffer_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vnt {
namespace {

class BufferEditor : public ::testing::Test {
protected:
    // A chip of `size` bytes (and security registers), an image buffer of
    // size + 3072 bytes; then with_image() opens an editor over it.
    void chip(std::uint32_t size, std::uint32_t security = 0)
    {
        job.set_chip_size(size);
        job.set_secreg_size(security);
        // The security area counts as on exactly when it has a size.
        job.set_secreg_on(security != 0 ? 1 : 0);
        image.assign(size + 3072, 0x00);
    }

    buffer_editor& with_image()
    {
        // emplace replaces any earlier editor, so a test can call chip() again and reopen on the
        // new image.
        editor.emplace(job, image);
        editor->open();
        return *editor;
    }

    wusb_def job;
    std::vector<std::uint8_t> image;
    std::optional<buffer_editor> editor;
};

TEST(EditorChars, OnlyDigitsLettersAndFourSignsShow)
{
    // '=' (0x3D) and '[' (0x5B) show as '.' while their neighbours '<', '>', '?' and '@' show as
    // themselves; space, NUL, DEL and bytes from 0x80 up also show as '.'.
    const std::pair<std::uint8_t, char> cases[] = {
        {0x3C, '<'}, {0x3D, '.'}, {0x3E, '>'}, {0x3F, '?'}, {0x40, '@'}, {'0', '0'},  {'z', 'z'},
        {0x5B, '.'}, {0x7F, '.'}, {0x80, '.'}, {0xFF, '.'}, {0x20, '.'}, {0x00, '.'},
    };
    for (const auto& [byte, shown] : cases)
        EXPECT_EQ(editor_char(byte), shown) << int(byte);
}

TEST_F(BufferEditor, ViewShowsAddressesHexAndCharacters)
{
    chip(1u << 20);
    image[0x12340] = 0x5C;
    image[0x12341] = 'A';
    buffer_editor& e = with_image();
    e.go_to(0x12340);
    const buffer_view view = e.view();
    ASSERT_EQ(view.addresses.size(), 16u);
    EXPECT_EQ(view.addresses[0], " 0001_2340");
    // 16 lines of 16 bytes: 0x12340 + 15 × 0x10 = 0x12430.
    EXPECT_EQ(view.addresses[15], " 0001_2430");
    EXPECT_EQ(view.data[0].substr(0, 6), " 5C 41");
    // Each byte takes three characters, a blank and two digits, so 16 bytes make 48.
    EXPECT_EQ(view.data[0].size(), 48u);
    EXPECT_EQ(view.chars[0].substr(0, 3), ".A.");
    EXPECT_EQ(e.flash_range_text(), "0000 0000-000F FFFF");
    // With no security area the range reads as all zeros.
    EXPECT_EQ(e.security_range_text(), "0000 0000-0000 0000");
}

TEST_F(BufferEditor, SmallChipShowsEightLinesAndDoesNotScroll)
{
    chip(128);
    buffer_editor& e = with_image();
    // 128 bytes fill only 8 lines of 16, fewer than a screen, so nothing scrolls.
    EXPECT_EQ(e.view().addresses.size(), 8u);
    EXPECT_FALSE(e.scrollable());
}

TEST_F(BufferEditor, GotoShowsTheLineOfTheAddressWithTheCaretOnIt)
{
    chip(1u << 20);
    buffer_editor& e = with_image();
    const struct {
        std::uint32_t asked, first, caret;
    } cases[] = {
        {0x1234, 0x1230, 0x1234},
        {0x1231, 0x1230, 0x1231},  // one past a line start still shows that line
        {0xFFFFF, (1u << 20) - 256, 0xFFFFF},
        {1u << 20, (1u << 20) - 256, (1u << 20) - 256},  // beyond the chip: its last bytes
        {0x7FFFFFFF, (1u << 20) - 256, (1u << 20) - 256},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(e.go_to(c.asked), c.first) << c.asked;
        EXPECT_EQ(e.caret_address(), c.caret) << c.asked;
        EXPECT_EQ(e.caret_digit(), 0);
    }

    chip(4096, 768);
    buffer_editor& with_security = with_image();
    with_security.select_tab(buffer_editor::tab::security);
    EXPECT_EQ(with_security.go_to(0x100), 0x100u);
    // go_to works on flash addresses, so it switches the editor back from the security tab.
    EXPECT_EQ(with_security.current_tab(), buffer_editor::tab::flash);

    chip(256);
    buffer_editor& tiny = with_image();
    EXPECT_EQ(tiny.go_to(0x1000), 0u);
    EXPECT_EQ(tiny.caret_address(), 0u);
}

TEST_F(BufferEditor, ScrollingStaysInsideTheTab)
{
    chip(4096, 768);
    buffer_editor& e = with_image();
    // On the flash tab an address equal to the chip size wraps to 0, while 4090 clamps to 4096 -
    // 256.
    EXPECT_EQ(e.scroll_to(4096), 0u);  // flash tab: at the chip size wraps to 0
    EXPECT_EQ(e.scroll_to(4090), 4096u - 256);
    EXPECT_EQ(e.wheel(1), 4096u - 256);  // no further down
    // Each wheel step moves one 16-byte line: two steps up from 3840 give 3808.
    EXPECT_EQ(e.wheel(-2), 4096u - 256 - 32);

    ASSERT_TRUE(e.has_security_tab());
    e.select_tab(buffer_editor::tab::security);
    EXPECT_EQ(e.first_address(), 4096u);
    // The security tab spans the chip size up to the chip size plus the 768-byte area, so its text
    // ends at 0x12FF.
    EXPECT_EQ(e.range_end(), 4096u + 768);
    EXPECT_EQ(e.scroll_to(100), 4096u);
    EXPECT_EQ(e.wheel(-1), 4096u);  // not above the security area
    EXPECT_EQ(e.scroll_to(9999), 4096u + 768 - 256);
    EXPECT_EQ(e.security_range_text(), "0000 1000-0000 12FF");
}

TEST_F(BufferEditor, DigitOvertyping)
{
    chip(4096);
    image[0x10] = 0x5C;
    buffer_editor& e = with_image();
    // Column 0 is the blank before the first byte, so the caret goes to that byte's first digit.
    e.click_data(1, 0);  // the blank before the first byte of line 1
    EXPECT_EQ(e.caret_address(), 0x10u);
    EXPECT_TRUE(e.type_data('a'));
    // The first digit replaces the high nibble: 0x5C becomes 0xAC.
    EXPECT_EQ(image[0x10], 0xAC);
    EXPECT_EQ(e.caret_digit(), 1);
    EXPECT_FALSE(e.type_data('g'));
    EXPECT_EQ(image[0x10], 0xAC);
    EXPECT_TRUE(e.type_data('F'));
    EXPECT_EQ(image[0x10], 0xAF);
    EXPECT_EQ(e.caret_address(), 0x11u);

    // The bytes of a line take columns 0..47, so column 47 is the second digit of byte 15.
    e.click_data(0, 47);  // second digit of the last byte of line 0
    EXPECT_TRUE(e.type_data('1'));
    EXPECT_EQ(e.caret_address(), 0x10u);  // on to the next line
    EXPECT_EQ(e.caret_digit(), 0);

    e.click_data(15, 47);
    EXPECT_TRUE(e.type_data('2'));
    EXPECT_EQ(e.caret_address(), 0xFFu);  // the last digit of the view keeps the caret
    EXPECT_EQ(e.caret_digit(), 1);

    EXPECT_EQ(e.set_mode("View(Read Only)"), "View(Read Only)");
    EXPECT_FALSE(e.type_data('3'));
    // Any mode text other than "View(Read Only)" sets "Edit".
    EXPECT_EQ(e.set_mode("whatever"), "Edit");
}

TEST_F(BufferEditor, CharacterOvertyping)
{
    chip(4096);
    buffer_editor& e = with_image();
    EXPECT_EQ(e.mode_text(), "Edit");
    e.click_chars(0, 15);
    e.set_mode("View(Read Only)");
    EXPECT_FALSE(e.type_char("x"));
    e.set_mode("Edit");
    EXPECT_TRUE(e.type_char("x"));
    EXPECT_EQ(image[15], 'x');
    EXPECT_EQ(e.caret_address(), 16u);
    EXPECT_TRUE(e.type_char("中"));
    // Only the first byte of the UTF-8 encoding is stored.
    EXPECT_EQ(image[16], 0xE4);  // the first byte of its encoding
    EXPECT_EQ(e.last_pane(), buffer_editor::pane::chars);
}

TEST_F(BufferEditor, FillCoversTheMainImageOnly)
{
    chip(4096, 768);
    buffer_editor& e = with_image();
    e.fill("FF");
    EXPECT_EQ(image[4095], 0xFF);
    // The fill stops at the chip size and does not reach the security area.
    EXPECT_EQ(image[4096], 0x00);
    e.fill("ff");
    // A lowercase "ff" leaves image[0] at 0x00, so it is not taken as the byte 0xFF.
    EXPECT_EQ(image[0], 0x00);
}

TEST_F(BufferEditor, CopyRefusalsAndCopies)
{
    chip(4096);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i);
    buffer_editor& e = with_image();
    const std::size_t buffer = image.size();
    struct copy_case {
        const char* start;
        const char* end;
        const char* target;
        const char* status;
    };
    const copy_case cases[] = {
        {"100", "100", "0", "(start = end) Address Error!"},
        {"200", "100", "0", "(start > end) Address Error!"},
        {"100", "200", "180", "Object Address Error!"},
        {"100", "2000", "0", "(address > buffer) Address Error!"},  // end past the 0x1C00-byte buffer
        {"0", "100", "1B80", "(address > buffer) Address Error!"},  // target runs past it
    };
    ASSERT_EQ(buffer, 0x1C00u);
    const std::vector<std::uint8_t> before = image;
    for (const auto& c : cases) {
        const auto refused = e.copy(c.start, c.end, c.target);
        EXPECT_EQ(refused.status, c.status) << c.start << " " << c.target;
        EXPECT_FALSE(refused.copied) << c.start << " " << c.target;
        EXPECT_EQ(image, before);
    }
    const auto copied = e.copy("100", "200", "200");
    EXPECT_EQ(copied.status, "copy = OK!");
    EXPECT_TRUE(copied.copied);
    EXPECT_EQ(image[0x200], before[0x100]);
    // The end address is exclusive: 0x100..0x200 moves 256 bytes, ending at 0x2FF.
    EXPECT_EQ(image[0x2FF], before[0x1FF]);
    EXPECT_EQ(e.copy("100", "200", "100").status, "copy = OK!");
    EXPECT_EQ(e.copy("180", "280", "0100").status, "copy = OK!");  // overlapping, target below
    EXPECT_EQ(image[0x100], before[0x180]);
    // With the target below the source, each byte is copied as it was before the copy started.
    EXPECT_EQ(image[0x17F], before[0x1FF]);
}

TEST_F(BufferEditor, RevealShowsTheAddressOnItsTabWithTheCaretOnIt)
{
    chip(1u << 20, 768);
    buffer_editor& e = with_image();
    const struct {
        std::uint32_t address;
        bool shown;
        buffer_editor::tab tab;
        std::uint32_t first;
    } cases[] = {
        {0x12345, true, buffer_editor::tab::flash, 0x12340},
        {(1u << 20) - 1, true, buffer_editor::tab::flash, (1u << 20) - 256},
        {(1u << 20) + 0x10, true, buffer_editor::tab::security, (1u << 20) + 0x10},
        {(1u << 20) + 767, true, buffer_editor::tab::security, (1u << 20) + 768 - 256},
        {(1u << 20) + 768, false, buffer_editor::tab::security, (1u << 20) + 768 - 256},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(e.reveal(c.address), c.shown) << c.address;
        EXPECT_EQ(e.current_tab(), c.tab) << c.address;
        EXPECT_EQ(e.first_address(), c.first) << c.address;
        if (c.shown) {
            EXPECT_EQ(e.caret_address(), c.address);
        }
    }
}

TEST_F(BufferEditor, RevealRefusesTheSecurityAreaWhenItIsOff)
{
    chip(4096);
    buffer_editor& e = with_image();
    // With the security area off, the chip size is past every shown address.
    EXPECT_FALSE(e.reveal(4096));
    EXPECT_EQ(e.current_tab(), buffer_editor::tab::flash);
}

}  // namespace
}  // namespace vnt
