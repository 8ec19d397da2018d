// The one key list of the main window: every menu, menu entry, toolbar
// button, page control and label with a caption has a key here. The caption
// table, the menus, the command controls and the dialog openers all index it,
// so a control without a caption cannot be built.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "app/availability.h"
#include "engine/texts.h"

namespace vnt {

enum class main_control : std::uint8_t {
    file,
    file_load,
    file_save,
    file_open_project,
    file_save_project,
    file_lock,
    file_unlock,
    file_exit,
    edit,
    edit_buffer,
    edit_clear_log,
    programmer,
    programmer_self_check,
    programmer_usb_driver,
    programmer_usb_ids,
    programmer_use,
    device,
    device_select,
    device_detect,
    device_config,
    device_serial_number,
    device_info,
    device_offline,
    device_offline_download,
    device_offline_view,
    device_spi_speed,
    device_nand,
    device_uid,
    operate,
    operate_option,
    operate_auto,
    operate_mass,
    operate_erase,
    operate_blank,
    operate_program,
    operate_verify,
    operate_write_config,
    operate_write_security,
    operate_read,
    operate_read_config,
    operate_read_security,
    operate_read_id,
    operate_read_pins,
    help,
    help_content,
    help_update,
    help_about,
    language,
    language_english,
    language_chinese,

    tool_load,
    tool_save,
    tool_buffer,
    tool_device,
    tool_config,
    tool_info,
    tool_option,
    tool_help,

    tab_manual,
    tab_auto,
    tab_setting,
    manual_erase,
    manual_blank,
    manual_program,
    manual_verify,
    manual_write_config,
    manual_read,
    manual_read_config,
    manual_write_security,
    manual_read_security,
    auto_items,
    auto_item_erase,
    auto_item_blank,
    auto_item_program,
    auto_item_verify,
    auto_item_write_config,
    auto_item_security,
    auto_start,
    auto_mass,
    auto_unprotect,
    auto_success,
    auto_fail,
    auto_stop_after,
    auto_result,

    chip_type,
    chip_manufacturer,
    chip_size,
    chip_adapter,
    chip_volt,
    data_file,
    data_file_sum,
    data_buffer_sum,

    status_mail,
    status_no_device,
    status_connected,
    status_programmer,

    setting_spi_io,
    setting_area,
    setting_spi_speed,
    setting_auto_sn,
    setting_uid,
    setting_nand,
};
inline constexpr std::size_t main_control_count = static_cast<std::size_t>(main_control::setting_nand) + 1;

struct main_control_caption {
    main_control key;
    std::string_view name;  // the control's object name, which tests and screen readers find it by
    bi_text text;
};

// Every key with its name and caption, in key order.
std::span<const main_control_caption> main_window_controls();

std::string_view name_of(main_control key);
std::string_view caption_of(main_control key, bool chinese);

// When a control works. A new key is locked out until it is listed as
// working on the production line: a locked station stays locked.
enum class lock_rule : std::uint8_t {
    unlocked,  // only while the window is unlocked
    always,    // the Auto page's runs, Exit, Help, Language
    locked,    // only while locked: Unlock
};
lock_rule lock_rule_of(main_control key);
bool works(main_control key, bool locked);

// The menu entry a toolbar or page button stands for; an entry stands for itself.
main_control entry_of(main_control key);
// The keyboard shortcut ("Ctrl+O", "F5") of an entry or of the entry a
// button stands for; empty for none.
std::string_view shortcut_of(main_control key);

// A control that hands a code to the worker when clicked.
struct main_command {
    std::uint32_t code;
    bool prepare = true;  // the job preparation runs first
};
std::optional<main_command> command_of(main_control key);

// The controls of each Auto-page item, by app::auto_item.
struct item_controls {
    main_control check_box;
    main_control button;  // on the Manual page
    main_control entry;   // in the Operate menu
};
inline constexpr std::array<item_controls, app::auto_item_count> controls_of_item{{
    {main_control::auto_item_erase, main_control::manual_erase, main_control::operate_erase},
    {main_control::auto_item_blank, main_control::manual_blank, main_control::operate_blank},
    {main_control::auto_item_program, main_control::manual_program, main_control::operate_program},
    {main_control::auto_item_verify, main_control::manual_verify, main_control::operate_verify},
    {main_control::auto_item_write_config, main_control::manual_write_config, main_control::operate_write_config},
    {main_control::auto_item_security, main_control::manual_write_security, main_control::operate_write_security},
}};

}  // namespace vnt
