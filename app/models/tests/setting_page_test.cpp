/*
 * Tests the setting page helpers that map a wusb_def job onto its boxes: which SPI I/O widths a
 * chip offers, which item shows the stored width, how choosing an item writes the width or clock
 * back, and the texts of the serial number and UID boxes. Each case builds its job with chip() and
 * checks both the returned view and what the call leaves in the job.
 */
#include "app/models/setting_page.h"

#include <gtest/gtest.h>

namespace vnt {
namespace {

using items = std::vector<std::string_view>;

// Builds a job of the given type, register flag and size, with quad_known written as one byte of
// the job. The defaults give a 4 MiB chip with neither flag set.
wusb_def chip(std::uint8_t type, std::uint8_t registers = 0, std::uint8_t quad_known = 0, std::uint32_t size = 4u << 20)
{
    wusb_def job;
    job.set_chip_type(type);
    job.set_has_config(registers);
    job.put_u8(964, quad_known);
    job.set_chip_size(size);
    return job;
}

TEST(SpiIoList, ItemsFollowTheChip)
{
    struct io_case {
        const char* what;
        wusb_def job;
        std::optional<items> expected;
    };
    // The offered widths follow the chip. With the quad byte set, a NOR chip with registers gets
    // x4. Without it, the 8 and 16 MiB chips get x2 and the 4 MiB chip does not. Types 3 and 5 get
    // no list at all.
    const io_case cases[] = {
        {"NOR without registers", chip(1, 0, 1, 32u << 20), items{spi_io_x1}},
        {"NOR with quad-enable bit", chip(1, 2, 1), items{spi_io_x1, spi_io_x2, spi_io_x4}},
        {"NOR 16 MiB without quad", chip(1, 2, 0, 16u << 20), items{spi_io_x1, spi_io_x2}},
        {"NOR 8 MiB without quad", chip(1, 2, 0, 8u << 20), items{spi_io_x1, spi_io_x2}},
        {"NOR 4 MiB without quad", chip(1, 2, 0, 4u << 20), items{spi_io_x1}},
        {"NAND", chip(2), items{spi_io_x1, spi_io_x2, spi_io_x4}},
        {"I2C", chip(3), std::nullopt},
        {"MCU", chip(5), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spi_io_items(c.job), c.expected) << c.what;
        // spi_io_items only reads the job, and chip() leaves the width at 0.
        EXPECT_EQ(c.job.spi_width(), 0) << "refilling changes no width";
    }
}

TEST(SpiIoList, NoItemIsShownWhileTheWidthIsNotChosen)
{
    const items all{spi_io_x1, spi_io_x2, spi_io_x4};
    // Pairs of stored width and expected index into all. Widths 1, 2 and 4 map to their places,
    // while 0 (not chosen) and 7 give -1.
    const std::pair<std::uint8_t, std::ptrdiff_t> cases[] = {{0, -1}, {1, 0}, {2, 1}, {4, 2}, {7, -1}};
    for (const auto& [width, shown] : cases) {
        wusb_def job = chip(1, 2, 1);
        job.set_spi_width(width);
        EXPECT_EQ(spi_io_shown(job, all), shown) << int{width};
    }
    wusb_def narrow = chip(1);
    narrow.set_spi_width(4);
    // The index is looked up in the list passed in, so width 4 is -1 when that list holds only x1.
    EXPECT_EQ(spi_io_shown(narrow, items{spi_io_x1}), -1) << "a width the list does not offer";
}

TEST(SpiIoList, ChoosingSetsTheWidth)
{
    struct choice_case {
        std::uint8_t type;
        std::string_view item;
        std::uint8_t width;
        spi_io_list list;
    };
    // Each job starts at width 7, so every case shows a fresh write. SPI types store the item's
    // width, and text matching no item falls back to x1. Type 3 keeps the item but reports false
    // and stores 0.
    const choice_case cases[] = {
        {1, spi_io_x4, 4, {spi_io_x4, true}},  {2, spi_io_x2, 2, {spi_io_x2, true}},
        {1, spi_io_x1, 1, {spi_io_x1, true}},  {1, "typed text", 1, {spi_io_x1, true}},
        {3, spi_io_x2, 0, {spi_io_x2, false}},
    };
    for (const auto& c : cases) {
        wusb_def job = chip(c.type);
        job.set_spi_width(7);
        EXPECT_EQ(choose_spi_io(job, c.item), c.list) << c.item;
        EXPECT_EQ(job.spi_width(), c.width) << c.item;
    }
}

TEST(SpiSpeedList, CurrentCodeAndChoices)
{
    wusb_def job;
    job.set_spi_clock(0x1234);
    // A clock code outside the known ones is shown as the second item and is written back as the
    // Normal code.
    EXPECT_EQ(spi_speed_position(job), 1u) << "unknown codes become Normal";
    EXPECT_EQ(job.spi_clock(), spi_clock_normal);

    EXPECT_EQ(choose_spi_speed(job, "慢速 10.5MHz", true), "慢速 10.5MHz");
    EXPECT_EQ(job.spi_clock(), spi_clock_slow);
    // Items are matched only in the list of the given language. An English item against the
    // Chinese list therefore changes nothing, and the current item is returned.
    EXPECT_EQ(choose_spi_speed(job, "Fast 42MHz", true), "慢速 10.5MHz") << "an item of the other language";
    EXPECT_EQ(job.spi_clock(), spi_clock_slow);
    EXPECT_EQ(choose_spi_speed(job, "Fast 42MHz", false), "Fast 42MHz");
    EXPECT_EQ(job.spi_clock(), spi_clock_fast);
    EXPECT_EQ(choose_spi_speed(job, "", false), "Fast 42MHz") << "an emptied list shows the current item";
}

TEST(SettingPageBoxes, AutoSerialNumberAndUid)
{
    wusb_def job;
    EXPECT_EQ(auto_sn_shown(job, false), "Disable");
    job.set_sn_enable(1);
    EXPECT_EQ(auto_sn_shown(job, true), "开启");
    // Only value 1 counts as enabled, so 2 shows Disable just as 0 does.
    job.set_sn_enable(2);
    EXPECT_EQ(auto_sn_shown(job, false), "Disable");

    // The UID text follows a byte of the job, while the box's first member echoes the first
    // argument.
    job.put_u8(988, 1);
    EXPECT_EQ(uid_box_state(true, job), (uid_box{true, "Enable"}));
    EXPECT_EQ(uid_box_state(false, job), (uid_box{false, "Disable"}));
    job.put_u8(988, 0);
    EXPECT_EQ(uid_box_state(true, job), (uid_box{true, "Disable"}));
}

}  // namespace
}  // namespace vnt
