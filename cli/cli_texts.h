// The command-line tool's own lines, in English and Chinese; the form
// follows the job block's language as the engine's messages do.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/texts.h"
#include "files/file_problem.h"

namespace vnt::cli::txt {

using vnt::bi_text;

// The data the tool starts with.
inline constexpr bi_text cannot_load_data{"cannot load the data in ", "无法加载数据: "};

// The programmer.
inline constexpr bi_text no_programmer{"no programmer answered", "编程器没有响应"};
inline constexpr bi_text no_programmers{"no programmer is attached", "没有连接编程器"};
inline constexpr bi_text no_programmer_with_id{"no programmer with ID '{}' is attached; attached: {}",
                                               "没有ID为 '{}' 的编程器; 已连接: {}"};
inline constexpr bi_text none_attached{"none", "无"};
inline constexpr bi_text cannot_bind{": cannot load the USB library: ", ": 无法加载USB库: "};

// Images and other files named on the command line.
inline constexpr bi_text cannot_load{"cannot load the image file ", "无法加载镜像文件 "};
inline constexpr bi_text image_too_big{"the image does not fit the chip and its security registers; nothing was sent: ",
                                       "镜像超出芯片及安全寄存器的容量，未发送任何命令: "};
inline constexpr bi_text cannot_save{"cannot save the image in ", "无法保存镜像到 "};
inline constexpr bi_text saved_in{"saved in ", "已保存到 "};
inline constexpr bi_text cannot_send_image{"cannot write the image to standard output: ", "无法将镜像写到标准输出: "};
inline constexpr bi_text image_sent{"the image went to standard output", "镜像已写到标准输出"};
inline constexpr bi_text cannot_open_project{"cannot open the project file ", "无法打开项目文件 "};
inline constexpr bi_text cannot_save_project{"cannot save the project in ", "无法保存项目到 "};
inline constexpr bi_text cannot_write{"cannot write ", "无法写入 "};
inline constexpr bi_text cannot_read{"cannot read ", "无法读取 "};
inline constexpr bi_text secreg_file_size{"the security-register file holds {} bytes; the chip's registers hold {}",
                                          "安全寄存器文件为 {} 字节，芯片的安全寄存器为 {} 字节"};

// Chip checks.
using vnt::txt::no_chip;
inline constexpr bi_text no_id{"no chip ID could be read: the socket is empty or a pin has no contact",
                               "无法读取芯片ID: 插座中没有芯片或引脚未接触"};
inline constexpr bi_text pin_map{"pin map: ", "引脚图: "};
inline constexpr bi_text pins_open{"pins without contact: ", "未接触的引脚: "};
inline constexpr bi_text chip_lacks{"the selected chip {} has no {}; nothing was sent",
                                    "所选芯片 {} 没有{}，未发送任何命令"};
inline constexpr bi_text chip_id{"chip ID", "芯片ID"};
inline constexpr bi_text unique_id{"unique ID", "唯一ID"};
inline constexpr bi_text config_registers{"configuration registers", "配置寄存器"};
inline constexpr bi_text security_registers{"security registers", "安全寄存器"};

// Results of the chip commands.
inline constexpr bi_text result{"result: ", "结果: "};
inline constexpr bi_text not_as_programmed{
    "programmed, but the verify after it failed (a chip not erased first keeps its old data): ",
    "已编程，但随后的校验失败（未先擦除的芯片会保留原有数据）: "};
inline constexpr bi_text registers{"registers: ", "寄存器: "};
inline constexpr bi_text uid{"UID: ", "UID: "};
inline constexpr bi_text file_checksum{"File checksum: ", "文件校验和: "};

// Mass production.
inline constexpr bi_text good_chip{"good chip; so far {} good, {} bad", "合格芯片; 目前合格 {}，不合格 {}"};
inline constexpr bi_text bad_chip{"bad chip: {}; so far {} good, {} bad", "不合格芯片: {}; 目前合格 {}，不合格 {}"};

// Operator answers given on the command line.
inline constexpr bi_text id_not_saved{"the database already holds an ID; not saving", "芯片库已有ID，不保存"};
inline constexpr bi_text pins_given_up{"pins still without contact after {} retests; cancelling",
                                       "重新测试{}次后引脚仍未接触，取消"};

// The device list and the settings.
inline constexpr bi_text no_devices{"the device database lists no devices", "器件数据库中没有器件"};
inline constexpr bi_text no_device_named{"no device named '{}'", "没有名为 '{}' 的器件"};
inline constexpr bi_text several_devices_named{"more than one device named '{}'", "有多个名为 '{}' 的器件"};
inline constexpr bi_text candidates{"; candidates:", "；可选:"};
inline constexpr bi_text cannot_load_file{"cannot load ", "无法加载 "};
inline constexpr bi_text no_device_contains{"no device name contains '{}'", "没有名称包含 '{}' 的器件"};

// The end of a run.
inline constexpr bi_text interrupted{"interrupted", "已中断"};

// Why a named file cannot be used.
bi_text file_problem_text(file_problem problem);

// `text` in the current language with each "{}" replaced by the next value.
std::string say(const bi_text& text, std::initializer_list<std::string_view> values = {});

}  // namespace vnt::cli::txt
