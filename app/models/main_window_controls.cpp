/*
 * Holds the main window's per-control data as constant tables keyed by main_control and answers
 * lookups on them: caption and object name, when a control works under the production lock, which
 * menu entry a button stands for, its shortcut and the worker command it sends. The caption table
 * is indexed directly by the key's numeric value, which the static_asserts below check when the
 * program is built. The other tables are short lists searched from the start, and a key absent
 * from one gets that lookup's default. shortcut_of goes through entry_of, so a button shares its
 * entry's shortcut.
 */
#include "app/models/main_window_controls.h"

#include <array>
#include <utility>

#include "engine/command_codes.h"

namespace vnt {
namespace {

// Menus and their entries ("<menu>.<entry>"), toolbar buttons by their
// control names, the three pages, the chip and data panels, the status bar
// and the Setting page's boxes.
constexpr main_control_caption main_window[] = {
    {main_control::file, "file", {"&File", "文件(&F)"}},
    {main_control::file_load, "file.load", {"Load file", "加载文件"}},
    {main_control::file_save, "file.save", {"Save File", "保存文件"}},
    {main_control::file_open_project, "file.open_project", {"Open Projrct Flie", "打开项目文件"}},
    {main_control::file_save_project, "file.save_project", {"Savs Project File", "保存项目文件"}},
    {main_control::file_lock, "file.lock", {"Lock for Production", "生产锁定"}},
    {main_control::file_unlock, "file.unlock", {"Unlock", "解除锁定"}},
    {main_control::file_exit, "file.exit", {"Exit", "退出"}},
    {main_control::edit, "edit", {"&Edit", "编辑(&E)"}},
    {main_control::edit_buffer, "edit.buffer", {"Data Buffer", "数据缓冲区"}},
    {main_control::edit_clear_log, "edit.clear_log", {"Clear Info. Window", "清除信息窗口"}},
    {main_control::programmer, "programmer", {"&Porgrammer", "编程器(&P)"}},
    {main_control::programmer_self_check, "programmer.self_check", {"self Check", "编程器自检"}},
    {main_control::programmer_usb_driver, "programmer.usb_driver", {"Installing a USB Drive", "USB驱动安装"}},
    {main_control::programmer_usb_ids,
     "programmer.usb_ids",
     {"&USB (VID:0483  &PID:1499)", "&USB (VID:0483  &PID:1499)"}},
    {main_control::programmer_use, "programmer.use", {"Use Programmer", "选择编程器"}},
    {main_control::device, "device", {"&Device", "芯片(&D)"}},
    {main_control::device_select, "device.select", {"Select Device", "选择芯片"}},
    {main_control::device_detect, "device.detect", {"Auto Detect Device Type", "自动检测型号"}},
    {main_control::device_config, "device.config", {"Config Option", "配置/选项"}},
    {main_control::device_serial_number, "device.serial_number", {"Serial Number Setting", "滚动码设置"}},
    {main_control::device_info, "device.info", {"Information", "信息"}},
    {main_control::device_offline, "device.offline", {"Offline Data Management", "脱机数据管理"}},
    {main_control::device_offline_download, "device.offline.download", {"Down Offline Data", "下载脱机数据"}},
    {main_control::device_offline_view, "device.offline.view", {"View Offline Data", "查看脱机数据"}},
    {main_control::device_spi_speed, "device.spi_speed", {"SPI speed Setting", "SPI速度设置 "}},
    {main_control::device_nand, "device.nand", {"Nand_Flash_Options", "Nand Flash烧录选项"}},
    {main_control::device_uid, "device.uid", {"UID SecureEncryption", "UID安全加密"}},
    {main_control::operate, "operate", {"&Operate", "操作(&O)"}},
    {main_control::operate_option, "operate.option", {"Option", "选项"}},
    {main_control::operate_auto, "operate.auto", {"Auto Program", "自动烧录"}},
    {main_control::operate_mass, "operate.mass", {"Mass Production", "量产烧录"}},
    {main_control::operate_erase, "operate.erase", {"Erase", "擦除"}},
    {main_control::operate_blank, "operate.blank", {"blank Check", "查空"}},
    {main_control::operate_program, "operate.program", {"Program", "编程"}},
    {main_control::operate_verify, "operate.verify", {"Verify", "校验"}},
    {main_control::operate_write_config, "operate.write_config", {"Write Config", "写配置"}},
    {main_control::operate_write_security, "operate.write_security", {"Write Security Register", "写安全寄存器"}},
    {main_control::operate_read, "operate.read", {"Read Chip", "读芯片"}},
    {main_control::operate_read_config, "operate.read_config", {"Read Config", "读配置"}},
    {main_control::operate_read_security, "operate.read_security", {"Read Security Register", "读安全寄存器"}},
    {main_control::operate_read_id, "operate.read_id", {"Read ID", "读ID"}},
    {main_control::operate_read_pins, "operate.read_pins", {"Read Pins", "读引脚"}},
    {main_control::help, "help", {"&Help", "帮助(&H)"}},
    {main_control::help_content, "help.content", {"Content", "帮助主题"}},
    {main_control::help_update, "help.update", {"Updata Check", "更新检查"}},
    {main_control::help_about, "help.about", {"About", "关于"}},
    {main_control::language, "language", {"&Language", "语言选择(&L)"}},
    {main_control::language_english, "language.english", {"English", "英文"}},
    {main_control::language_chinese, "language.chinese", {"Chinese", "中文"}},

    {main_control::tool_load, "toolbLoad", {"Load", "加载文件"}},
    {main_control::tool_save, "toolbSave", {"Save", "保存文件"}},
    {main_control::tool_buffer, "toolbBuff", {"Buffer", "缓冲区"}},
    {main_control::tool_device, "toolbDevice", {"Device", "芯片"}},
    {main_control::tool_config, "toolbConfig", {"Config", "配置"}},
    {main_control::tool_info, "toolbInfo", {"Info.", "信息"}},
    {main_control::tool_option, "toolbOption", {"Option", "选项"}},
    {main_control::tool_help, "toolbHelp", {"Help", "帮助"}},

    {main_control::tab_manual, "tab.manual", {"Manual", "手动烧录"}},
    {main_control::tab_auto, "tab.auto", {"Auto", "自动烧录"}},
    {main_control::tab_setting, "tab.setting", {"Setting", "设置"}},
    {main_control::manual_erase, "manual.erase", {"Erase", "擦除"}},
    {main_control::manual_blank, "manual.blank", {"Blank Check", "查空"}},
    {main_control::manual_program, "manual.program", {"Program", "编程"}},
    {main_control::manual_verify, "manual.verify", {"Verify", "校验"}},
    {main_control::manual_write_config, "manual.write_config", {"Write Config", "写配置"}},
    {main_control::manual_read, "manual.read", {"Read Chip", "读芯片"}},
    {main_control::manual_read_config, "manual.read_config", {"Read Config", "读配置"}},
    {main_control::manual_write_security, "manual.write_security", {"Write Security", "写安全寄存器"}},
    {main_control::manual_read_security, "manual.read_security", {"Read Security", "读安全寄存器"}},
    {main_control::auto_items, "auto.items", {"Item:", "编程项目："}},
    {main_control::auto_item_erase, "auto.item.erase", {"Erase", "擦除"}},
    {main_control::auto_item_blank, "auto.item.blank", {"Blank", "查空"}},
    {main_control::auto_item_program, "auto.item.program", {"Program", "编程"}},
    {main_control::auto_item_verify, "auto.item.verify", {"Verify", "校验"}},
    {main_control::auto_item_write_config, "auto.item.write_config", {"WritConfig", "写配置"}},
    {main_control::auto_item_security, "auto.item.security", {"SecurityReg", "写安全寄存器"}},
    {main_control::auto_start, "auto.start", {"Auto Start", "单个烧录"}},
    {main_control::auto_mass, "auto.mass", {"Mass Product", "量产烧录"}},
    {main_control::auto_unprotect,
     "auto.unprotect",
     {"Remove write protection without asking", "不询问, 直接解除写保护"}},
    {main_control::auto_success, "auto.success", {"Success:", "成功:"}},
    {main_control::auto_fail, "auto.fail", {"Fail:", "失败:"}},
    {main_control::auto_stop_after, "auto.stop_after", {"Stop after", "达到良品数后停止"}},
    {main_control::auto_result, "auto.result", {"Result", "结果"}},

    {main_control::chip_type, "chip.type", {"Type:", "型号:"}},
    {main_control::chip_manufacturer, "chip.manufacturer", {"Manufacturer:", "厂商:"}},
    {main_control::chip_size, "chip.size", {"Size:", "大小:"}},
    {main_control::chip_adapter, "chip.adapter", {"Adapter:", "适配器:"}},
    {main_control::chip_volt, "chip.volt", {"Work Volt:", "工作电压:"}},
    {main_control::data_file, "data.file", {"Data File:", "数据文件:"}},
    {main_control::data_file_sum, "data.file_sum", {"File Checksum:", "文件累加和:"}},
    {main_control::data_buffer_sum, "data.buffer_sum", {"Buffer Checksum:", "缓冲区累加和:"}},

    {main_control::status_mail, "status.mail", {"E-Mail", "E-Mail"}},
    {main_control::status_no_device, "status.no_device", {"no device!", "没有设备！!"}},
    {main_control::status_connected, "status.connected", {"dev connent!", "设备已连接!"}},
    {main_control::status_programmer, "status.programmer", {"Programmer:", "编程器:"}},

    {main_control::setting_spi_io, "setting.spi_io", {"SPI IO", "SPI IO"}},
    {main_control::setting_area, "setting.area", {"Progragming Area", "烧录区域"}},
    {main_control::setting_spi_speed, "setting.spi_speed", {"SPI Speed", "SPI烧录速度"}},
    {main_control::setting_auto_sn, "setting.auto_sn", {"Auto S/N", "自动滚动码"}},
    {main_control::setting_uid, "setting.uid", {"UID Encryption", "UID安全加密"}},
    {main_control::setting_nand, "setting.nand", {"Nand Flaash Options", "Nand Flash烧录选项"}},

};

// Checks while building that row i of main_window carries the key whose value is i, so name_of and
// caption_of can index the array by key without searching. For example, main_control::file_load
// has value 1 and must sit at index 1.
constexpr bool in_key_order()
{
    for (std::size_t i = 0; i < std::size(main_window); ++i)
        if (static_cast<std::size_t>(main_window[i].key) != i)
            return false;
    return true;
}
// Together with in_key_order, the size check means each key from file to setting_nand has exactly
// one row. An enum value added without a row, or a row out of place, stops the build.
static_assert(std::size(main_window) == main_control_count, "every key has one caption");
static_assert(in_key_order(), "the captions are in key order");

// Only the controls whose rule differs from lock_rule::unlocked. Listing a key as always is the
// only way it keeps working while the station is locked; file_unlock alone works only when locked.
// A key listed twice would take its first rule, since lock_rule_of returns on the first match.
constexpr std::pair<main_control, lock_rule> lock_rules[] = {
    {main_control::file, lock_rule::always},
    {main_control::file_unlock, lock_rule::locked},
    {main_control::file_exit, lock_rule::always},
    {main_control::edit, lock_rule::always},
    {main_control::edit_clear_log, lock_rule::always},
    {main_control::operate, lock_rule::always},
    {main_control::operate_auto, lock_rule::always},
    {main_control::operate_mass, lock_rule::always},
    {main_control::help, lock_rule::always},
    {main_control::help_content, lock_rule::always},
    {main_control::help_about, lock_rule::always},
    {main_control::language, lock_rule::always},
    {main_control::language_english, lock_rule::always},
    {main_control::language_chinese, lock_rule::always},
    {main_control::tool_help, lock_rule::always},
    {main_control::tab_auto, lock_rule::always},
    {main_control::auto_start, lock_rule::always},
    {main_control::auto_mass, lock_rule::always},
    {main_control::auto_stop_after, lock_rule::always},
    {main_control::auto_result, lock_rule::always},
};

// Buttons besides the Auto items' (controls_of_item) and the entries they stand for.
constexpr std::pair<main_control, main_control> button_entries[] = {
    {main_control::tool_load, main_control::file_load},
    {main_control::tool_save, main_control::file_save},
    {main_control::tool_buffer, main_control::edit_buffer},
    {main_control::tool_device, main_control::device_select},
    {main_control::tool_config, main_control::device_config},
    {main_control::tool_info, main_control::device_info},
    {main_control::tool_option, main_control::operate_option},
    {main_control::tool_help, main_control::help_about},
    {main_control::manual_read, main_control::operate_read},
    {main_control::manual_read_config, main_control::operate_read_config},
    {main_control::manual_read_security, main_control::operate_read_security},
    {main_control::auto_start, main_control::operate_auto},
    {main_control::auto_mass, main_control::operate_mass},
};

// Files and device on Ctrl; the chip operations on F2-F9 in the order of
// the Operate menu (erase, blank check, program, verify, read, the two
// automatic runs, read ID); F1 is help and F10 the menu bar, as on every desktop.
constexpr std::pair<main_control, std::string_view> shortcuts[] = {
    {main_control::file_load, "Ctrl+O"},
    {main_control::file_save, "Ctrl+S"},
    {main_control::file_open_project, "Ctrl+Shift+O"},
    {main_control::file_save_project, "Ctrl+Shift+S"},
    {main_control::file_exit, "Ctrl+Q"},
    {main_control::edit_buffer, "Ctrl+B"},
    {main_control::device_select, "Ctrl+D"},
    {main_control::device_detect, "Ctrl+Shift+D"},
    {main_control::help_content, "F1"},
    {main_control::operate_erase, "F2"},
    {main_control::operate_blank, "F3"},
    {main_control::operate_program, "F4"},
    {main_control::operate_verify, "F5"},
    {main_control::operate_read, "F6"},
    {main_control::operate_auto, "F7"},
    {main_control::operate_mass, "F8"},
    {main_control::operate_read_id, "F9"},
};

// Pairs a control with the code and preparation flag it hands to the worker. prepare defaults to
// true, so only rows that spell out false skip the preparation.
struct command_control {
    main_control key;
    main_command command;
};
// Menu entries and page buttons that send a command. A page button repeats the code of its Operate
// entry (manual_erase and operate_erase both send cmd_erase) rather than being resolved through
// entry_of. device_offline_view is the only row built with prepare false.
constexpr command_control command_controls[] = {
    {main_control::operate_auto, {cmd_auto}},
    {main_control::operate_erase, {cmd_erase}},
    {main_control::operate_blank, {cmd_blank}},
    {main_control::operate_program, {cmd_program}},
    {main_control::operate_verify, {cmd_verify}},
    {main_control::operate_write_config, {cmd_write_config}},
    {main_control::operate_write_security, {cmd_write_secreg}},
    {main_control::operate_read, {cmd_read}},
    {main_control::operate_read_config, {cmd_read_config}},
    {main_control::operate_read_security, {cmd_read_secreg}},
    {main_control::operate_read_id, {cmd_read_id}},
    {main_control::operate_read_pins, {cmd_read_pins}},
    {main_control::device_offline_view, {cmd_offline_check, false}},
    {main_control::manual_erase, {cmd_erase}},
    {main_control::manual_blank, {cmd_blank}},
    {main_control::manual_program, {cmd_program}},
    {main_control::manual_verify, {cmd_verify}},
    {main_control::manual_write_config, {cmd_write_config}},
    {main_control::manual_read, {cmd_read}},
    {main_control::manual_read_config, {cmd_read_config}},
    {main_control::manual_write_security, {cmd_write_secreg}},
    {main_control::manual_read_security, {cmd_read_secreg}},
    {main_control::auto_start, {cmd_auto}},
};

}  // namespace

// The span covers the whole table in key order, so its i-th element is the row of the key with
// value i.
std::span<const main_control_caption> main_window_controls() { return main_window; }

// Indexes by the key's value, which the static_asserts keep in range for every enumerator. The
// precondition is that key is one of the declared enumerators, below main_control_count.
std::string_view name_of(main_control key) { return main_window[static_cast<std::size_t>(key)].name; }

std::string_view caption_of(main_control key, bool chinese)
{
    // Finds the row the same way as name_of, under the same precondition on key.
    const bi_text& text = main_window[static_cast<std::size_t>(key)].text;
    // Returns zh when chinese is true and en otherwise.
    return chinese ? text.zh : text.en;
}

lock_rule lock_rule_of(main_control key)
{
    // Searches the short lock_rules list from its start; the first row naming the key decides.
    for (const auto& [listed, rule] : lock_rules)
        if (listed == key)
            return rule;
    // The result for every unlisted key, such as operate_erase or tool_load.
    return lock_rule::unlocked;
}

bool works(main_control key, bool locked)
{
    const lock_rule rule = lock_rule_of(key);
    // A control whose rule is always works in both states. Otherwise the rule must match the
    // state: unlocked needs locked false, and locked needs locked true. For example, file_unlock
    // with locked false compares true with false and yields false, while operate_erase with locked
    // false compares false with false and yields true.
    return rule == lock_rule::always || (rule == lock_rule::locked) == locked;
}

main_control entry_of(main_control key)
{
    // Auto-item page buttons are checked first through controls_of_item, so manual_erase maps to
    // operate_erase. Only the button field is compared, so the item check boxes fall through and
    // map to themselves.
    for (const auto& item : controls_of_item)
        if (item.button == key)
            return item.entry;
    // Then the toolbar and the remaining page buttons, e.g. tool_help to help_about and auto_start
    // to operate_auto.
    for (const auto& [button, entry] : button_entries)
        if (button == key)
            return entry;
    // Anything else, menu entries included, maps to itself, which lets shortcut_of treat entries
    // and buttons alike.
    return key;
}

std::string_view shortcut_of(main_control key)
{
    // Resolving through entry_of first gives a button its entry's shortcut: tool_load becomes
    // file_load and reads Ctrl+O. tool_help becomes help_about, which has no row, so it yields an
    // empty view even though help_content has F1.
    const main_control entry = entry_of(key);
    for (const auto& [listed, keys] : shortcuts)
        if (listed == entry)
            return keys;
    // An empty view means no shortcut; entries such as operate_write_config have none.
    return {};
}

std::optional<main_command> command_of(main_control key)
{
    // Compares the control itself, not entry_of, so a button needs its own row to send a command.
    // No toolbar button has one.
    for (const auto& control : command_controls)
        if (control.key == key)
            return control.command;
    // nullopt means the control sends nothing to the worker, as for menu headings and the File
    // entries.
    return std::nullopt;
}

}  // namespace vnt
