/*
 * Tests the option dialogs. option_dialog edits a wusb_def job in place, reflects it in view(),
 * and on close copies its choices into an fhead_def header. read-twice is kept only in the
 * settings file and the engine. open_spi_speed and choose_spi_speed_button set the SPI clock in
 * both the job and the header.
 */
#include "app/models/option_dialogs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/settings_file.h"
#include "core/tests/database_fixture.h"
#include "engine/read_twice.h"

namespace vnt {
namespace {

TEST(OptionDialog, OpeningShowsTheJobBlock)
{
    wusb_def job;
    job.set_sound_on(1);
    job.set_check_pins(1);
    job.set_check_id(0);
    job.set_id_fail_action(2);
    job.set_erase_mode(0);
    job.auto_steps()[step_erase] = 0;
    // With the ID check and the erase step both off, both lists are disabled. id_fail_action 2
    // shows item 2, and erase_mode 0 shows item 1, so the erase list runs opposite to the mode
    // value.
    option_dialog dialog(job, false);
    EXPECT_EQ(dialog.view(), (option_view{.sound = true,
                                          .clear_buffer = false,
                                          .check_pins = true,
                                          .check_id = false,
                                          .id_error_enabled = false,
                                          .erase_and_id_enabled = false,
                                          .id_error_item = 2,
                                          .erase_item = 1}));
    // view() reads the job on every call, so direct changes show up. An id_fail_action of 9
    // matches no item, so no item is selected.
    job.set_id_fail_action(9);
    job.set_erase_mode(1);
    job.auto_steps()[step_erase] = 1;
    dialog.set_check_id(true);
    const auto v = dialog.view();
    EXPECT_FALSE(v.id_error_item) << "an unknown action leaves the list's text";
    EXPECT_TRUE(v.id_error_enabled);
    EXPECT_TRUE(v.erase_and_id_enabled);
    EXPECT_EQ(v.erase_item, 0u);
}

TEST(OptionDialog, ReadTwiceIsKeptInTheSettingsFileNeverInTheJobOrTheHeader)
{
    // The settings file is written under this temporary directory.
    const testing::temp_app_dir dir;
    wusb_def job;
    const wusb_def untouched = job;
    option_dialog dialog(job, false);
    EXPECT_FALSE(dialog.view().read_twice);
    EXPECT_EQ(dialog.set_read_twice(true), "");
    EXPECT_TRUE(read_twice()) << "the engine follows at once";
    EXPECT_TRUE(option_dialog(job, false).view().read_twice) << "opened again";
    std::ostringstream text;
    text << std::ifstream(dir.path() / settings_file_relative).rdbuf();
    // The choice is stored as a "read_twice = on" line in the settings file.
    EXPECT_NE(text.str().find("read_twice = on"), std::string::npos) << text.str();
    fhead_def head;
    const fhead_def head_before = head;
    dialog.close(head);
    // Both the job and the header stay byte-for-byte the same, so read-twice never reaches either
    // block.
    EXPECT_TRUE(std::ranges::equal(job.bytes(), untouched.bytes()));
    EXPECT_TRUE(std::ranges::equal(head.bytes(), head_before.bytes()));
    EXPECT_EQ(dialog.set_read_twice(false), "");
    EXPECT_FALSE(read_twice());
}

TEST(OptionDialog, ChoicesLandInTheJobBlockAndClosingInTheHeader)
{
    wusb_def job;
    job.set_offline_start(2);
    option_dialog dialog(job, true);
    dialog.set_sound(true);
    dialog.set_clear_buffer(true);
    dialog.set_check_pins(true);
    dialog.set_check_id(true);
    dialog.choose_id_error("终止操作");
    EXPECT_EQ(job.id_fail_action(), 1);
    // The dialog is in Chinese, so this English id-error item is ignored and the earlier value
    // stays.
    dialog.choose_id_error("Conutinue");
    EXPECT_EQ(job.id_fail_action(), 1) << "an item of the other language";
    dialog.choose_erase("全片擦除");
    EXPECT_EQ(job.erase_mode(), 1);
    dialog.choose_erase("非空擦除");
    EXPECT_EQ(job.erase_mode(), 0);
    // Unlike the id-error list, the erase list also accepts the English "Chip Erase" text, which
    // gives 1 again.
    dialog.choose_erase("Chip Erase");
    EXPECT_EQ(job.erase_mode(), 1);

    fhead_def head;
    dialog.close(head);
    // close copies offline_start, which was set before the dialog opened, together with each
    // choice made.
    EXPECT_EQ(head.offline_start(), 2);
    EXPECT_EQ(head.clear_buff(), 1);
    EXPECT_EQ(head.sound_on(), 1);
    EXPECT_EQ(head.check_pins(), 1);
    EXPECT_EQ(head.check_id(), 1);
    EXPECT_EQ(head.id_fail_action(), 1);
    EXPECT_EQ(head.erase_mode(), 1);
}

TEST(SpiSpeedDialog, OpeningAndClicks)
{
    wusb_def job;
    fhead_def head;
    job.set_spi_clock(0x9999);
    // An unknown clock code is replaced with the normal speed in both the job and the header, and
    // the normal button is selected.
    EXPECT_EQ(open_spi_speed(job, head), spi_speed_button::normal);
    EXPECT_EQ(job.spi_clock(), spi_clock_normal);
    EXPECT_EQ(head.spi_clock(), spi_clock_normal);

    job.set_spi_clock(spi_clock_slow);
    head.set_spi_clock(0);
    EXPECT_EQ(open_spi_speed(job, head), spi_speed_button::slow);
    // A known code in the job selects its button and does not change the header.
    EXPECT_EQ(head.spi_clock(), 0) << "a known code is left alone";

    // A click writes its clock to both blocks and returns a note. The fast click in English comes
    // back info-coloured, and the slow click in Chinese comes back failure-coloured.
    const auto note = choose_spi_speed_button(job, head, spi_speed_button::fast, false);
    EXPECT_EQ(job.spi_clock(), spi_clock_fast);
    EXPECT_EQ(head.spi_clock(), spi_clock_fast);
    EXPECT_EQ(note.colour, log_colour::info);
    EXPECT_EQ(note.lines[0], "1:spi program at the fastest speed");
    const auto slow = choose_spi_speed_button(job, head, spi_speed_button::slow, true);
    EXPECT_EQ(slow.colour, log_colour::ng);
    EXPECT_EQ(slow.lines[0], "1: SPI以最慢速度烧录");
    EXPECT_EQ(job.spi_clock(), spi_clock_slow);
}

}  // namespace
}  // namespace vnt
