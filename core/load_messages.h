// The messages shown when a data file the program needs cannot be loaded.
#pragma once

#include "core/bi_text.h"

namespace vnt {

// Each bi_text pairs an English text with a Chinese one, and callers pick one with text(chinese).
inline constexpr bi_text device_file_load_error{"device file load error,Please download and install again !",
                                                "器件文件加载出错！ 请重新下载软件安装"};
// Shown when LoadAppFile returns 0, in the language stored in the header.
inline constexpr bi_text app_file_load_error{"app file load error,Please download and install again !",
                                             "应用文件加载出错！ 请重新下载软件安装"};
// Shown when LoadMainCoreFile returns 0.
inline constexpr bi_text main_core_load_error{"Main Core file load error,Please download and install again !",
                                              "主核芯文件加载出错！ 请重新下载软件安装"};
// Only reachable when the selected device has configuration registers, that is when config_count
// is not 0.
inline constexpr bi_text config_file_load_error{"Config file load error,Please download and install again !",
                                                "配置文件加载出错！ 请重新下载软件安装"};

// Why the device database could not be used.
inline constexpr bi_text no_data_folder{"the data folder does not exist", "数据文件夹不存在"};
// Unlike the load messages above, these texts are lower case and end without punctuation.
inline constexpr bi_text no_device_file{"the device database file does not exist", "器件数据库文件不存在"};
inline constexpr bi_text unreadable_device_file{"the device database file cannot be read", "无法读取器件数据库文件"};
inline constexpr bi_text oversized_device_file{"the device database file is empty or too large",
                                               "器件数据库文件为空或过大"};
inline constexpr bi_text incomplete_header{"the header is incomplete", "文件头不完整"};
inline constexpr bi_text manuf_table_outside{"the manufacturer table lies outside the file", "厂商表超出文件范围"};
inline constexpr bi_text device_table_outside{"the device table lies outside the file", "器件表超出文件范围"};
inline constexpr bi_text selection_outside{"the selected manufacturer or device lies outside the file",
                                           "所选厂商或器件超出文件范围"};
inline constexpr bi_text manuf_devices_outside{"a manufacturer's devices lie outside the file",
                                               "某厂商的器件超出文件范围"};

}  // namespace vnt
