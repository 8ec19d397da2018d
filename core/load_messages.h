// The messages shown when a data file the program needs cannot be loaded.
#pragma once

#include "core/bi_text.h"

namespace vnt {

inline constexpr bi_text device_file_load_error{
    "device file load error,Please download and install again !",
    "器件文件加载出错！ 请重新下载软件安装"};
inline constexpr bi_text app_file_load_error{
    "app file load error,Please download and install again !",
    "应用文件加载出错！ 请重新下载软件安装"};
inline constexpr bi_text main_core_load_error{
    "Main Core file load error,Please download and install again !",
    "主核芯文件加载出错！ 请重新下载软件安装"};
inline constexpr bi_text config_file_load_error{
    "Config file load error,Please download and install again !",
    "配置文件加载出错！ 请重新下载软件安装"};

}  // namespace vnt
