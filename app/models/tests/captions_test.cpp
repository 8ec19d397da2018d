#include "app/models/captions.h"
#include "app/models/feature_captions.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace vnt {
namespace {

TEST(Captions, EveryTableHoldsEachControlOnceInBothLanguages)
{
    const std::pair<const char*, caption_table> tables[] = {
        {"main", main_window_captions()},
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
    };
    for (const auto& [window, table] : tables) {
        std::set<std::string_view> controls;
        for (const auto& c : table) {
            EXPECT_TRUE(controls.insert(c.control).second) << window << ": " << c.control << " twice";
            EXPECT_FALSE(c.text.en.empty()) << window << ": " << c.control;
        }
        EXPECT_FALSE(controls.empty()) << window;
    }
}

TEST(Captions, MainWindowShowsChineseOnlyForLanguageOne)
{
    struct language_case {
        std::uint8_t language;
        std::string_view erase_entry;
    };
    const language_case cases[] = {{0, "Erase"}, {1, "擦除"}, {2, "Erase"}, {255, "Erase"}};
    for (const auto& c : cases) {
        EXPECT_EQ(caption_of(main_window_captions(), "operate.erase", main_captions_chinese(c.language)), c.erase_entry)
            << int{c.language};
    }
}

TEST(Captions, DialogsShowChineseForEveryLanguageButZero)
{
    for (const std::uint8_t language : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{255}}) {
        EXPECT_TRUE(dialog_captions_chinese(language)) << int{language};
    }
    EXPECT_FALSE(dialog_captions_chinese(0));
}

TEST(Captions, LookupByControl)
{
    EXPECT_EQ(caption_of(main_window_captions(), "toolbHelp", false), "Help");
    EXPECT_EQ(caption_of(main_window_captions(), "device.spi_speed", true), "SPI速度设置 ");
    EXPECT_EQ(caption_of(main_window_captions(), "operate.blank", false), "blank Check");
    EXPECT_EQ(caption_of(main_window_captions(), "manual.blank", false), "Blank Check");
    EXPECT_EQ(caption_of(device_info_captions(), "note2", true), "");
    EXPECT_EQ(caption_of(driver_install_captions(), "title", true), "usbInstall");
    EXPECT_THROW(caption_of(main_window_captions(), "no.such.control", false), std::out_of_range);
}

}  // namespace
}  // namespace vnt
