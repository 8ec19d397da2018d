// The messages shown when a data file the program needs cannot be loaded.
#pragma once

#include <string_view>

namespace vnt {

struct load_message {
    std::string_view english;
    std::string_view chinese;

    std::string_view text(bool in_chinese) const { return in_chinese ? chinese : english; }
};

inline constexpr load_message device_file_load_error{
    "device file load error,Please download and install again !",
    "器件文件加载出错！ 请重新下载软件安装"};
inline constexpr load_message app_file_load_error{
    "app file load error,Please download and install again !",
    "应用文件加载出错！ 请重新下载软件安装"};
inline constexpr load_message main_core_load_error{
    "Main Core file load error,Please download and install again !",
    "主核芯文件加载出错！ 请重新下载软件安装"};
inline constexpr load_message config_file_load_error{
    "Config file load error,Please download and install again !",
    "配置文件加载出错！ 请重新下载软件安装"};

}  // namespace vnt
