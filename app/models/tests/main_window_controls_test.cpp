/*
 * Tests the main window's control table from three sides. It checks which controls still work
 * while the window is locked, that keyboard shortcuts do not collide, and that each top-level menu
 * caption has exactly one mnemonic letter, repeated in the Chinese caption. works, shortcut_of,
 * entry_of and caption_of are all queried by main_control key, and main_window_controls lists
 * every control with its name.
 */
#include "app/models/main_window_controls.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

namespace vnt {
namespace {

TEST(MainWindowControls, TheLockLeavesTheAutoRunsAndUnlockOnly)
{
    using enum main_control;
    // Each row says whether works() reports the control usable with the window unlocked and with
    // it locked. file_unlock is the only row that works when locked but not when unlocked, and
    // file_lock is the reverse.
    const struct {
        main_control key;
        bool unlocked;
        bool locked;
    } cases[] = {
        {auto_start, true, true},
        {auto_mass, true, true},
        {operate_auto, true, true},
        {operate_mass, true, true},
        {tab_auto, true, true},
        {file_exit, true, true},
        {help_content, true, true},
        {language_chinese, true, true},
        {file_unlock, false, true},
        {file_lock, true, false},
        {tab_manual, true, false},
        {tab_setting, true, false},
        {device_select, true, false},
        {tool_device, true, false},
        {device_detect, true, false},
        {file_load, true, false},
        {file_open_project, true, false},
        {file_save, true, false},
        {edit_buffer, true, false},
        {tool_buffer, true, false},
        {operate_option, true, false},
        {device_config, true, false},
        {device_serial_number, true, false},
        {device_uid, true, false},
        {device_nand, true, false},
        {device_offline_download, true, false},
        {operate_erase, true, false},
        {auto_item_program, true, false},
        {auto_unprotect, true, false},
        {help_update, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(works(c.key, false), c.unlocked) << name_of(c.key);
        EXPECT_EQ(works(c.key, true), c.locked) << name_of(c.key);
    }
}

TEST(MainWindowControls, ShortcutsDoNotClashAndButtonsShowTheirEntries)
{
    std::map<std::string_view, std::string_view> taken;  // shortcut, entry
    for (const auto& control : main_window_controls()) {
        const std::string_view keys = shortcut_of(control.key);
        // Controls without a shortcut, or whose entry_of names a different control, are skipped. A
        // button that shares a menu entry's keys, as auto_start does with operate_auto below, is
        // therefore not reported as a clash.
        if (keys.empty() || entry_of(control.key) != control.key)
            continue;
        // emplace leaves the map unchanged when the keys are already taken and returns an iterator
        // to the earlier holder, so the failure message names both controls.
        const auto [clash, fresh] = taken.emplace(keys, control.name);
        EXPECT_TRUE(fresh) << keys << ": " << clash->second << " and " << control.name;
    }
    EXPECT_FALSE(taken.contains("F10")) << "F10 opens the menu bar";
    // taken maps keys to control.name, so F4 belongs to the control named "operate.program".
    // manual_program also reports F4, so it must be one of the skipped controls.
    EXPECT_EQ(taken.at("F4"), "operate.program");
    EXPECT_EQ(shortcut_of(main_control::manual_program), "F4");
    EXPECT_EQ(shortcut_of(main_control::auto_start), shortcut_of(main_control::operate_auto));
    EXPECT_EQ(shortcut_of(main_control::auto_mass), "F8");
    EXPECT_EQ(shortcut_of(main_control::tool_load), "Ctrl+O");
    EXPECT_EQ(shortcut_of(main_control::tool_device), "Ctrl+D");
    EXPECT_EQ(shortcut_of(main_control::file_lock), "") << "locking takes a deliberate choice";
}

// "&File" in English; "文件(&F)" in Chinese, as Chinese desktop programs mark theirs.
TEST(MainWindowControls, EveryMenuHasOneMnemonicLetterInBothLanguages)
{
    using enum main_control;
    std::set<char> letters;
    for (const main_control menu : {file, edit, programmer, device, operate, help, language}) {
        const std::string_view en = caption_of(menu, false);
        const std::string_view zh = caption_of(menu, true);
        ASSERT_EQ(std::count(en.begin(), en.end(), '&'), 1) << en;
        // The letter is converted through unsigned char because std::toupper is undefined for
        // negative char values. Comparing in upper case makes "&file" and "&File" claim the same
        // letter.
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(en[en.find('&') + 1])));
        EXPECT_TRUE(letters.insert(letter).second) << en << ": the letter is taken";
        // Because of the upper-casing, the Chinese caption must end in the upper-case form of the
        // letter.
        EXPECT_TRUE(zh.ends_with(std::string("(&") + letter + ")")) << zh;
    }
}

}  // namespace
}  // namespace vnt
