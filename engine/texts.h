// The operator-visible texts of the engine, each in English and Chinese. The
// form is picked by the job block's language byte at the moment of posting.
#pragma once

#include <string_view>

#include "core/bi_text.h"

namespace vnt {

// The form for the current language of the job block.
std::string_view pick(const bi_text& text);

namespace txt {

// Refusals of a command, and of a change to the job while one runs.
inline constexpr bi_text refuse_not_connected{"usb not Connent !", "usb 未连接!"};
inline constexpr bi_text refuse_pending{"usb busy Sending!", "usb 发送中忙碌!"};
inline constexpr bi_text refuse_busy{"usb busy.. !", "usb 忙碌 !"};

// Connection check.
inline constexpr bi_text connect_fail{"Usb Connect Fail!", "USB连接失败！"};
inline constexpr bi_text connect_busy{"Usb Connect Busy!", "USB连接忙碌！"};
// After the failure line of an operation the programmer left the bus during.
inline constexpr bi_text programmer_unplugged{"Programmer Unplugged!", "编程器已拔出！"};

// Preparation.
inline constexpr bi_text device_config_ok{"Device config = OK !", "设备配置 = 成功！"};
inline constexpr bi_text download_app_fail{"download APP = Fail !", "下载应用程序 = 失败！"};
inline constexpr bi_text download_config_fail{"download config = Fail !", "下载设备配置 = 失败！"};
inline constexpr bi_text download_app_ok{"download APP = OK !", "下载应用程序 = 成功！"};
inline constexpr bi_text download_config_ok{"download Config = OK !", "下载设备配置 = 成功！"};

// Single operations: start, success, failure.
inline constexpr bi_text erase_start{"Erase Start..", "擦除开始.."};
inline constexpr bi_text erase_ok{"Erase OK!", "擦除成功！"};
inline constexpr bi_text erase_fail{"Erase Fail!", "擦除失败！"};
inline constexpr bi_text blank_start{"Blank Start..", "查空开始.."};
inline constexpr bi_text blank_ok{"Blank OK!", "查空成功！"};
inline constexpr bi_text blank_fail{"Blank Fail!", "查空失败！"};
inline constexpr bi_text program_start{"Program Start..", "编程开始.."};
inline constexpr bi_text program_ok{"Program OK!", "编程成功！"};
// The tests compare posted lines with these English strings byte for byte, e.g. an unplug during
// programming must end the log with program_fail then programmer_unplugged, so a change here must
// be made in the tests too.
inline constexpr bi_text program_fail{"Program Fail!", "编程失败！"};
inline constexpr bi_text verify_start{"Verify Start..", "校验开始.."};
inline constexpr bi_text verify_ok{"Verify OK!", "校验成功！"};
// The automatic sequence also ends with this line when its verify finds a difference.
inline constexpr bi_text verify_fail{"Verify Fail!", "校验失败！"};
inline constexpr bi_text read_start{"Read chip Start..", "读芯片开始.."};
inline constexpr bi_text read_ok{"Read chip OK!", "读芯片成功！"};
inline constexpr bi_text read_fail{"Read chip Fail!", "读芯片失败！"};
inline constexpr bi_text write_config_start{"Write Config Start..", "写配置开始.."};
// The automatic sequence ends with this line when its write-config step runs last and succeeds.
inline constexpr bi_text write_config_ok{"Write Config OK!", "写配置成功！"};
inline constexpr bi_text write_config_fail{"Write Config Fail!", "写配置失败！"};
inline constexpr bi_text read_config_start{"Read Config Start..", "读配置开始.."};
inline constexpr bi_text read_config_ok{"Read Config OK!", "读配置成功！"};
// On a read config, the description of what the protect bits cover is posted before this line,
// e.g. lower 1/64 protected: 000000-01FFFF.
inline constexpr bi_text read_config_fail{"Read Config Fail!", "读配置失败！"};
inline constexpr bi_text config_verify_fail{"Config Verify Fail!", "配置校验失败！"};
// Both are prefixes of a number appended after them; blank_addr already carries the 0x of a
// hexadecimal address.
inline constexpr bi_text blank_addr{"Addr:0x", "地址:0x"};
inline constexpr bi_text blank_value{"Val: ", "值: "};

// Write protection found before an erase or program.
inline constexpr bi_text write_protected{"The chip is write-protected: ", "芯片写保护: "};
// Posted after write_protected and its bit description when the run stops on protection; the tests
// look for its English form on its own.
inline constexpr bi_text how_to_unprotect{
    "Clear these bits in Config Option and run Write Config, or run with --unprotect.",
    "请在配置窗口中清除这些位并写配置，或加 --unprotect 运行。"};
// locked_for_good and locked_until_power_off are followed by the lock bits and then
// cannot_unprotect, giving e.g. The status registers are locked for good (one-time): SRP0=1,
// SRP1=1; the protection cannot be removed.
inline constexpr bi_text locked_for_good{"The status registers are locked for good (one-time): ",
                                         "状态寄存器已永久锁定(一次性): "};
inline constexpr bi_text locked_until_power_off{"The status registers are locked until the chip loses power: ",
                                                "状态寄存器锁定直到芯片断电: "};
inline constexpr bi_text cannot_unprotect{"; the protection cannot be removed.", "; 无法解除写保护。"};
// Followed by the lock bit and hold_wp_high, e.g. ...locked while /WP is low: SRP0=1; hold /WP
// high and try again.; the tests expect it after the cleared values were written once.
inline constexpr bi_text locked_by_wp_pin{
    "The chip kept its protection: the status registers are locked while /WP is low: ",
    "芯片保持写保护: /WP 为低电平时状态寄存器被锁定: "};
inline constexpr bi_text hold_wp_high{"; hold /WP high and try again.", "; 请将 /WP 接高电平后重试。"};
inline constexpr bi_text protection_kept{"The chip kept its protection after the registers were written: ",
                                         "写寄存器后芯片仍然写保护: "};
// Followed by the registers' new values in hex joined by commas, e.g. 00,02,60 once BP0 was
// cleared from 04,02,60.
inline constexpr bi_text unprotected_for_run{"Write protection removed for this run, registers now ",
                                             "本次已解除写保护, 寄存器现为 "};

// Security registers.
inline constexpr bi_text write_secreg_start{"WriteSecurityRegister", "写安全寄存器开始"};
// The step name is followed by = ok or = Fail; the start forms carry no suffix.
inline constexpr bi_text write_secreg_ok{"WriteSecurityRegister = ok", "写安全寄存器 = ok"};
inline constexpr bi_text write_secreg_fail{"WriteSecurityRegister = Fail", "写安全寄存器 = 失败"};
inline constexpr bi_text verify_secreg_fail{"verifySecurityRegister = Fail", "校验安全寄存器 = 失败"};
inline constexpr bi_text read_secreg_start{"ReadSecurityRegister", "读安全寄存器开始"};
inline constexpr bi_text read_secreg_ok{"ReadSecurityRegister = ok", "读安全寄存器 = ok"};
inline constexpr bi_text read_secreg_fail{"ReadSecurityRegister = Fail", "读安全寄存器 = 失败"};

// Automatic sequence.
inline constexpr bi_text auto_start{"Auto Program Start..", "自动编程开始.."};
inline constexpr bi_text pins_fail{"Read pins = Fail！", "读芯片引脚 = 失败！"};
// The same failure as pins_fail with SKIP appended; read_id_skip pairs with read_id_fail the same
// way.
inline constexpr bi_text pins_fail_skip{"Read pins = Fail！SKIP", "读芯片引脚 = 失败！跳过"};

// ID, pins.
inline constexpr bi_text read_id_start{"Read Chip ID", "读芯片ID"};
inline constexpr bi_text read_pins_start{"Read Pins", "读引脚"};
// The English form uses the full-width ！ of the Chinese text; the ID check test matches Read ID =
// Fail！ with that character, so replacing it breaks the match.
inline constexpr bi_text read_id_fail{"Read ID = Fail！", "读芯片ID = 失败！"};
inline constexpr bi_text read_id_skip{"Read ID Fail！ SKIP", "读芯片ID失败！跳过"};
inline constexpr bi_text no_chip{"no chip in the socket", "插座中没有芯片"};
// id_pair_read and id_pair_library are joined around the read ID, since the second begins with its
// own comma: Read chip ID: <read>, Librarb chip ID: <library>.
inline constexpr bi_text id_pair_read{"Read chip ID: ", "读芯片ID: "};
inline constexpr bi_text id_pair_library{", Librarb chip ID: ", ", 芯片库ID: "};

// Offline download and check.
inline constexpr bi_text download_user_start{"DownLoad User Start..", "下载客户程序开始.."};
inline constexpr bi_text erase_user_fail{"Erase User Fail!", "擦除客户失败！"};
inline constexpr bi_text erase_user_ok{"Erase User OK!", "擦除客户 OK!"};
inline constexpr bi_text program_user_fail{"Program User Fail!", "编程客户失败！"};
inline constexpr bi_text program_user_ok{"Program User OK!", "编程客户 OK!"};
inline constexpr bi_text verify_user_fail{"Verify User Fail!", "校验客户失败！"};
inline constexpr bi_text verify_user_sum_fail{"Verify User Fials=FAIL!", "校验客户文件=失败!"};
inline constexpr bi_text verify_user_ok{"Verify User OK!", "校验客户 OK!"};
inline constexpr bi_text erase_option_fail{"Erase option Fail!", "擦除选项失败！"};
inline constexpr bi_text erase_option_ok{"Erase option OK!", "擦除选项 OK!"};
inline constexpr bi_text write_option_fail{"Write option Fail!", "写选项失败！"};
inline constexpr bi_text write_option_ok{"Write option OK!", "写选项 OK!"};
inline constexpr bi_text verify_option_fail{"Verify option Fail!", "校验选项失败！"};
inline constexpr bi_text verify_option_ok{"Verify option OK!", "校验选项 OK!"};
inline constexpr bi_text erase_security_fail{"Erase Security Fail!", "擦除安全失败！"};
inline constexpr bi_text erase_security_ok{"Erase Security OK!", "擦除安全 OK!"};
inline constexpr bi_text write_security_fail{"Write Security Fail!", "写安全失败！"};
inline constexpr bi_text write_security_ok{"Write Security OK!", "写安全 OK!"};
inline constexpr bi_text verify_security_fail{"Verify Security Fail!", "校验安全失败！"};
inline constexpr bi_text verify_security_ok{"Verify Security OK!", "校验安全 OK!"};
inline constexpr bi_text download_user_ok{"DownLoad User OK!", "下载客户程序成功！"};
inline constexpr bi_text upload_user_start{"upLoad User Start..", "上传客户程序开始.."};
inline constexpr bi_text upload_user_ok{"UpLoad User OK!", "上传客户程序成功！"};

// Programmer information.
inline constexpr bi_text no_version_reply{"the programmer did not answer the version query", "编程器没有回应版本查询"};
// The Chinese form escapes its inner quotation marks, so the string stays one literal.
inline constexpr bi_text no_version_number{
    "the programmer's reply is not a version: characters 6-9 are not digit, dot, digit, digit",
    "编程器的回应不是版本: 第6至9个字符不是\"数字.数字数字\""};
inline constexpr bi_text no_edition_letter{"the programmer's reply is not a version: byte 3 is not an edition letter",
                                           "编程器的回应不是版本: 第3字节不是版本字母"};

// Firmware update.
inline constexpr bi_text version_title{"Version message!", "版本信息！"};
// version_current and version_new are joined around the two version strings of the update offer.
inline constexpr bi_text version_current{"Corrent version: ", "您的固件版本： "};
inline constexpr bi_text version_new{", New version: ", ", 新版本为： "};
inline constexpr bi_text version_offer{"press 'OK' to updata or press 'Candel'", "按OK更新 或者 按Cancel取消 ！"};
inline constexpr bi_text version_locked{"Your firmware cannot be upgraded", "你的固件不能升级，请联系厂家！"};
inline constexpr bi_text update_start{"Updata Core File", "更新核芯文件"};
// The two success texts share their English form and differ only in the Chinese instruction to
// replug, so an English log cannot tell which path posted them.
inline constexpr bi_text update_ok_connect{"Core File Updata == OK!", "核芯文件更新=成功！稍后重插USB"};
inline constexpr bi_text update_ok_device_change{"Core File Updata == OK!", "核芯文件更新 = 成功！请重插USB"};

// Chip detection.
inline constexpr bi_text detect_not_connected{"usb Not connect!", "usb未连接!"};
inline constexpr bi_text detect_select_spi{"Please select any SPI chip and retest!", "请选择任何一个SPI型号，再测试!"};
inline constexpr bi_text detect_connected{"usb connect = ok!", "usb连接成功!"};
inline constexpr bi_text detect_id_error{"read ID = error!", "读芯片ID = 错误!"};

// Offline download button.
inline constexpr bi_text button_cannot_download{"Device can't download!", "Device can't download!"};
inline constexpr bi_text button_not_connected{"usb Not connect!", "usb Not connect!"};
inline constexpr bi_text button_out_of_range{"Out of range!", "Out of range!"};
inline constexpr bi_text button_busy{"usb busy", "usb busy"};
inline constexpr bi_text button_start{"download start...", "脱机下载 开始..."};

}  // namespace txt
}  // namespace vnt
