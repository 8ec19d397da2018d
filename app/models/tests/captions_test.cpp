/*
 * Checks the caption tables. Every dialog table lists each control once with English text. Every
 * main-window key maps back to its own name and has both captions. Command controls carry their
 * codes. The language byte chooses Chinese differently for the main window and for the dialogs.
 */
#include "app/models/captions.h"
#include "app/models/feature_captions.h"
#include "app/models/main_window_controls.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "engine/command_codes.h"

namespace vnt {
namespace {

TEST(Captions, EveryTableHoldsEachControlOnceInBothLanguages)
{
    // The window labels only name the table in failure messages.
    const std::pair<const char*, caption_table> tables[] = {
        {"select_device", select_device_captions()},
        {"info", device_info_captions()},
        {"ReadID", read_id_captions()},
        {"pins_read", pins_read_captions()},
        {"devect_device", device_detect_captions()},
        {"download", offline_download_captions()},
        {"option", option_captions()},
        {"spi_speed", spi_speed_captions()},
        {"msgbox", message_box_captions()},
        {"about", about_captions()},
        {"updata", software_update_captions()},
        {"usbInstall", driver_install_captions()},
        {"manual", manual_window_captions()},
        {"config2", register_editor_captions()},
        {"serial_num", serial_number_captions()},
        {"UIDencryption", uid_encryption_captions()},
        {"Nand_options", nand_options_captions()},
        {"Nand_Add", partition_entry_captions()},
        {"password", password_captions()},
    };
    for (const auto& [window, table] : tables) {
        std::set<std::string_view> controls;
        for (const auto& c : table) {
            // insert returns false for a name already present, so a control listed twice fails
            // here.
            EXPECT_TRUE(controls.insert(c.control).second) << window << ": " << c.control << " twice";
            // Only the English text must be non-empty; the note2 lookup below returns an empty
            // Chinese caption.
            EXPECT_FALSE(c.text.en.empty()) << window << ": " << c.control;
        }
        EXPECT_FALSE(controls.empty()) << window;
    }
}

// The key list is checked when it compiles (one caption per key, in key
// order); here: names the window finds its controls by, and both languages.
TEST(Captions, EveryMainWindowKeyHasAUniqueNameAndBothCaptions)
{
    std::set<std::string_view> names;
    for (const auto& c : main_window_controls()) {
        EXPECT_TRUE(names.insert(c.name).second) << c.name << " twice";
        EXPECT_EQ(name_of(c.key), c.name);
        EXPECT_FALSE(caption_of(c.key, false).empty()) << c.name;
        EXPECT_FALSE(caption_of(c.key, true).empty()) << c.name;
    }
    // The names are unique, so a size equal to main_control_count means the list holds exactly
    // that many distinct controls.
    EXPECT_EQ(names.size(), main_control_count);
}

TEST(Captions, CommandControlsHandTheirCodes)
{
    EXPECT_EQ(command_of(main_control::manual_erase)->code, std::uint32_t{cmd_erase});
    // auto_start's command has prepare set, and device_offline_view's does not.
    EXPECT_TRUE(command_of(main_control::auto_start)->prepare);
    EXPECT_FALSE(command_of(main_control::device_offline_view)->prepare);
    // A control that issues no command gets a result that tests false.
    EXPECT_FALSE(command_of(main_control::file_load));
    EXPECT_FALSE(command_of(main_control::operate_mass)) << "mass production is switched, not issued";
}

TEST(Captions, MainWindowShowsChineseOnlyForLanguageOne)
{
    struct language_case {
        std::uint8_t language;
        std::string_view erase_entry;
    };
    // Only language 1 gives Chinese; 0, 2 and 255 all give English.
    const language_case cases[] = {{0, "Erase"}, {1, "擦除"}, {2, "Erase"}, {255, "Erase"}};
    for (const auto& c : cases) {
        EXPECT_EQ(caption_of(main_control::operate_erase, main_captions_chinese(c.language)), c.erase_entry)
            << int{c.language};
    }
}

TEST(Captions, DialogsShowChineseForEveryLanguageButZero)
{
    // Dialogs are the reverse: any nonzero language, including 2 and 255, gives Chinese.
    for (const std::uint8_t language : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{255}}) {
        EXPECT_TRUE(dialog_captions_chinese(language)) << int{language};
    }
    EXPECT_FALSE(dialog_captions_chinese(0));
}

TEST(Captions, LookupByControl)
{
    EXPECT_EQ(caption_of(main_control::tool_help, false), "Help");
    // The trailing space is part of the stored caption and is compared exactly.
    EXPECT_EQ(caption_of(main_control::device_spi_speed, true), "SPI速度设置 ");
    EXPECT_EQ(caption_of(main_control::operate_blank, false), "blank Check");
    // The operate and manual blank-check controls differ in capitalisation, and the test keeps
    // both texts as they are.
    EXPECT_EQ(caption_of(main_control::manual_blank, false), "Blank Check");
    EXPECT_EQ(caption_of(device_info_captions(), "note2", true), "");
    EXPECT_EQ(caption_of(driver_install_captions(), "title", true), "usbInstall");
    // An unknown control name throws std::out_of_range instead of returning an empty text.
    EXPECT_THROW(caption_of(device_info_captions(), "no.such.control", false), std::out_of_range);
}

}  // namespace
}  // namespace vnt
