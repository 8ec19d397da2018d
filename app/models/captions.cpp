#include "app/models/captions.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vnt {
namespace {

// Menus and their entries ("<menu>.<entry>"), toolbar buttons by their
// control names, the three pages, the chip and data panels, the status bar
// and the Setting page's boxes.
constexpr caption main_window[] = {
    {"file", {"File", "文件"}},
    {"file.load", {"Load file", "加载文件"}},
    {"file.save", {"Save File", "保存文件"}},
    {"file.open_project", {"Open Projrct Flie", "打开项目文件"}},
    {"file.save_project", {"Savs Project File", "保存项目文件"}},
    {"file.exit", {"Exit", "退出"}},
    {"edit", {"Edit", "编辑"}},
    {"edit.buffer", {"Data Buffer", "数据缓冲区"}},
    {"edit.clear_log", {"Clear Info. Window", "清除信息窗口"}},
    {"programmer", {"Porgrammer", "编程器"}},
    {"programmer.self_check", {"self Check", "编程器自检"}},
    {"programmer.usb_driver", {"Installing a USB Drive", "USB驱动安装"}},
    {"programmer.usb_ids", {"&USB (VID:0483  &PID:1499)", "&USB (VID:0483  &PID:1499)"}},
    {"device", {"Device", "芯片"}},
    {"device.select", {"Select Device", "选择芯片"}},
    {"device.detect", {"Auto Detect Device Type", "自动检测型号"}},
    {"device.config", {"Config Option", "配置/选项"}},
    {"device.serial_number", {"Serial Number Setting", "滚动码设置"}},
    {"device.info", {"Information", "信息"}},
    {"device.offline", {"Offline Data Management", "脱机数据管理"}},
    {"device.offline.download", {"Down Offline Data", "下载脱机数据"}},
    {"device.offline.view", {"View Offline Data", "查看脱机数据"}},
    {"device.spi_speed", {"SPI speed Setting", "SPI速度设置 "}},
    {"device.nand", {"Nand_Flash_Options", "Nand Flash烧录选项"}},
    {"device.uid", {"UID SecureEncryption", "UID安全加密"}},
    {"operate", {"Operate", "操作"}},
    {"operate.option", {"Option", "选项"}},
    {"operate.auto", {"Auto Program", "自动烧录"}},
    {"operate.mass", {"Mass Production", "量产烧录"}},
    {"operate.erase", {"Erase", "擦除"}},
    {"operate.blank", {"blank Check", "查空"}},
    {"operate.program", {"Program", "编程"}},
    {"operate.verify", {"Verify", "校验"}},
    {"operate.write_config", {"Write Config", "写配置"}},
    {"operate.write_security", {"Write Security Register", "写安全寄存器"}},
    {"operate.read", {"Read Chip", "读芯片"}},
    {"operate.read_config", {"Read Config", "读配置"}},
    {"operate.read_security", {"Read Security Register", "读安全寄存器"}},
    {"operate.read_id", {"Read ID", "读ID"}},
    {"operate.read_pins", {"Read Pins", "读引脚"}},
    {"help", {"Help", "帮助"}},
    {"help.content", {"Content", "帮助主题"}},
    {"help.update", {"Updata Check", "更新检查"}},
    {"help.about", {"About", "关于"}},
    {"language", {"Language", "语言选择"}},
    {"language.english", {"English", "英文"}},
    {"language.chinese", {"Chinese", "中文"}},

    {"toolbLoad", {"Load", "加载文件"}},
    {"toolbSave", {"Save", "保存文件"}},
    {"toolbBuff", {"Buffer", "缓冲区"}},
    {"toolbDevice", {"Device", "芯片"}},
    {"toolbConfig", {"Config", "配置"}},
    {"toolbInfo", {"Info.", "信息"}},
    {"toolbOption", {"Option", "选项"}},
    {"toolbHelp", {"Help", "帮助"}},

    {"tab.manual", {"Manual", "手动烧录"}},
    {"tab.auto", {"Auto", "自动烧录"}},
    {"tab.setting", {"Setting", "设置"}},
    {"manual.erase", {"Erase", "擦除"}},
    {"manual.blank", {"Blank Check", "查空"}},
    {"manual.program", {"Program", "编程"}},
    {"manual.verify", {"Verify", "校验"}},
    {"manual.write_config", {"Write Config", "写配置"}},
    {"manual.read", {"Read Chip", "读芯片"}},
    {"manual.read_config", {"Read Config", "读配置"}},
    {"manual.write_security", {"Write Security", "写安全寄存器"}},
    {"manual.read_security", {"Read Security", "读安全寄存器"}},
    {"auto.items", {"Item:", "编程项目："}},
    {"auto.item.erase", {"Erase", "擦除"}},
    {"auto.item.blank", {"Blank", "查空"}},
    {"auto.item.program", {"Program", "编程"}},
    {"auto.item.verify", {"Verify", "校验"}},
    {"auto.item.write_config", {"WritConfig", "写配置"}},
    {"auto.item.security", {"SecurityReg", "写安全寄存器"}},
    {"auto.start", {"Auto Start", "单个烧录"}},
    {"auto.mass", {"Mass Product", "量产烧录"}},
    {"auto.unprotect", {"Remove write protection without asking", "不询问, 直接解除写保护"}},
    {"auto.success", {"Success:", "成功:"}},
    {"auto.fail", {"Fail:", "失败:"}},

    {"chip.type", {"Type:", "型号:"}},
    {"chip.manufacturer", {"Manufacturer:", "厂商:"}},
    {"chip.size", {"Size:", "大小:"}},
    {"chip.adapter", {"Adapter:", "适配器:"}},
    {"chip.volt", {"Work Volt:", "工作电压:"}},
    {"data.file", {"Data File:", "数据文件:"}},
    {"data.file_sum", {"File Checksum:", "文件累加和:"}},
    {"data.buffer_sum", {"Buffer Checksum:", "缓冲区累加和:"}},

    {"status.mail", {"E-Mail", "E-Mail"}},
    {"status.no_device", {"no device!", "没有设备！!"}},
    {"status.connected", {"dev connent!", "设备已连接!"}},

    {"setting.spi_io", {"SPI IO", "SPI IO"}},
    {"setting.area", {"Progragming Area", "烧录区域"}},
    {"setting.spi_speed", {"SPI Speed", "SPI烧录速度"}},
    {"setting.auto_sn", {"Auto S/N", "自动滚动码"}},
    {"setting.uid", {"UID Encryption", "UID安全加密"}},
    {"setting.nand", {"Nand Flaash Options", "Nand Flash烧录选项"}},
};

constexpr caption select_device[] = {
    {"title", {"select_device", "器件选择"}},
    {"search", {"Search", "查找"}},
    {"type", {"Type", "类型"}},
    {"manufacturer", {"Manufacturer", "厂商"}},
    {"device", {"Device", "器件"}},
    {"manuf_total", {"manuf total", "厂商总数"}},
    {"device_total", {"device total", "器件总数"}},
    {"manuf_index", {"current manuf index", "当前厂商引索"}},
    {"device_index", {"current device index", "当前器件引索"}},
    {"pins_mode", {"pins mode:", "引脚模式:"}},
    {"voltage", {"voltage:", "工作电压:"}},
    {"device_id", {"device ID:", "器件ID:"}},
    {"ok", {"OK", "确定"}},
    {"cancel", {"Cancel", "取消"}},
};

constexpr caption device_info[] = {
    {"title", {"information", "信息"}},
    {"manufacturer", {"Manufacturer:", "厂商:"}},
    {"type", {"Type:", "型号:"}},
    {"size", {"Size:", "大小:"}},
    {"packing", {"packing:", "封装:"}},
    {"volt", {"Work Volt:", "工作电压:"}},
    {"note1", {"Note: For other packages pins,", "注: 其它封装脚位，以下面的标准封装脚位为准"}},
    {"note2", {"the following standard package shall prevail", ""}},
};

constexpr caption read_id[] = {
    {"title", {"Read ID", "读芯片ID"}},
    {"read_id", {"Read chip ID：", "读芯片ID："}},
    {"library_id", {"Librarb chip ID：", "芯片库ID："}},
    {"manual", {"Manually Processing", "手动处理"}},
    {"end", {"END", "结束"}},
    {"end_note", {"Abort", "终止操作"}},
    {"skip", {"SKIP", "跳过"}},
    {"skip_note", {"Conutinue", "继续操作"}},
    {"save_group", {"Manually Save To Library", "手动保存到芯片库"}},
    {"save", {"Save", "保存"}},
};

constexpr caption pins_read[] = {
    {"title", {"Read Pins", "读引脚"}},          {"legend.ok", {"OK", "正常"}},
    {"legend.short", {"Short Circuit", "短路"}}, {"legend.open", {"Open Circuit", "开路"}},
    {"legend.unused", {"Not User", "不使用"}},   {"no_chip", {"Not IC!", "无芯片!"}},
    {"retest", {"ReTest", "重新测试"}},          {"cancel", {"Cancel", "取消"}},
    {"ignore", {"Ignore", "忽略跳过"}},          {"not_measured", {"Pins not measured", "引脚未检测"}},
};

constexpr caption device_detect[] = {
    {"title", {"devect device", "型号检测"}},
    {"status", {"Status:", "状态:"}},
    {"read_id", {"Read ID:", "读入ID:"}},
    {"detect", {"Devect", "检测"}},
    {"cancel", {"Cancel", "取消"}},
    {"devices", {"Matching devices", "匹配型号"}},  // the list's accessible name
};

constexpr caption offline_download[] = {
    {"title", {"Offline Download", "脱机下载"}},
    {"items", {"Item:", "Item:"}},
    {"erase_option", {"Erase Option:", "擦除选项:"}},
    {"control_mode", {"Control Mode:", "控制模式:"}},
    {"check_id", {"Check Device ID:", "检测芯片ID:"}},
    {"buzzer", {"On BUZZER:", "打开蜂鸣器:"}},
    {"information", {"General Information:", "通用信息"}},
    {"manufacturer", {"Manufacturer:", "厂商:"}},
    {"type", {"Type:", "型号:"}},
    {"file", {"File:", "文件:"}},
    {"checksum", {"CheckSum:", "累加和:"}},
    {"download", {"Down Load", "数据下载"}},
    {"config", {"Config", "配置"}},
    {"serial_number", {"Serial Num", "滚动码"}},
};

constexpr caption option[] = {
    {"title", {"Options", "选项"}},
    {"general", {"General Options", "通用设置"}},
    {"sound", {"Paly Sound", "声音提示"}},
    {"clear_buffer", {"Clera Data Buffer When device Changes", "芯片更改后清空缓冲区"}},
    {"programming", {"Programming Options", "烧录选项"}},
    {"check_pins", {"Pins Contact Check", "引脚接触不良检测"}},
    {"check_id", {"Device ID Check", "检查芯片ID"}},
    {"id_error", {"When ID Error", "当ID错误时"}},
    {"erase", {"Erase Option:", "擦除选项:"}},
    {"read_twice", {"Read Chip Twice and Compare", "读芯片两次并比较"}},
};

constexpr caption spi_speed[] = {
    {"title", {"SPI Speed Setting", "SPI速度设置"}},
    {"fast", {"Fast Speed", "最快烧录速度"}},
    {"normal", {"Normal Speed", "正常烧录速度"}},
    {"slow", {"Slow Speed", "最慢烧录速度"}},
    {"ok", {"OK", "确定"}},
    {"cancel", {"Cancel", "取消"}},
};

constexpr caption message_box[] = {
    {"notice_title", {"Message !", "提示 !"}},
    {"ok", {"OK", "确定"}},
    {"cancel", {"Cancel", "取消"}},
};

constexpr caption about[] = {
    {"title", {"about", "关于我们"}},
    {"tagline", {"HI-Speed flash programmer", "HI-Speed flash programmer"}},
};

constexpr caption manual_window[] = {
    {"title", {"Content", "帮助主题"}},
    {"page", {"Operator's manual", "使用说明书"}},
    {"close", {"Close", "关闭"}},
};

constexpr caption software_update[] = {
    {"title", {"Web updata download", "网上更新下载"}},
    {"help_title", {"Updata Check ", "Updata Check "}},
    {"network", {"Network connected :", "网络连接 :"}},
    {"versions", {"Versions:", "版本:"}},
    {"search", {"Search", "搜索"}},
    {"cancel", {"Cancel", "取消"}},
    {"manual_link", {"Manually Search for the New version to download and install", "手动找查找新版本,下载安装即可"}},
    {"status", {"Now Find Updata Flag.......", "Now Find Updata Flag......."}},
};

constexpr caption driver_install[] = {
    {"title", {"usbInstall", "usbInstall"}},
    {"install", {"Install the USB access rule (udev)", "安装USB访问规则 (udev)"}},
    {"access", {"Check access to the programmer", "检查编程器访问权限"}},
    {"guide", {"Setup steps (7 pictures)", "设置步骤 (7图)"}},
};

}  // namespace

std::string_view caption_of(caption_table table, std::string_view control, bool chinese)
{
    const auto found = std::ranges::find(table, control, &caption::control);
    if (found == table.end())
        throw std::out_of_range("no caption for the control \"" + std::string(control) + "\"");
    return chinese ? found->text.zh : found->text.en;
}

caption_table main_window_captions() { return main_window; }
caption_table select_device_captions() { return select_device; }
caption_table device_info_captions() { return device_info; }
caption_table read_id_captions() { return read_id; }
caption_table pins_read_captions() { return pins_read; }
caption_table device_detect_captions() { return device_detect; }
caption_table offline_download_captions() { return offline_download; }
caption_table option_captions() { return option; }
caption_table spi_speed_captions() { return spi_speed; }
caption_table message_box_captions() { return message_box; }
caption_table about_captions() { return about; }
caption_table manual_window_captions() { return manual_window; }
caption_table software_update_captions() { return software_update; }
caption_table driver_install_captions() { return driver_install; }

}  // namespace vnt
