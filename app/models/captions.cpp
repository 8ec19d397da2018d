/*
 * Holds one constant table per window that pairs a control key with its English and Chinese text,
 * each handed out as a span by its own accessor. caption_of looks a key up by linear search and
 * returns the text of the language the caller asks for. The tables are static arrays, so the spans
 * and the returned views stay valid for the whole run.
 */
#include "app/models/captions.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vnt {
namespace {

// Select-device window: the search field, the type, maker and device lists with their totals and
// current indexes, the chip's pins mode, voltage and ID, and the OK and Cancel buttons.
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

// Device information window; the Chinese note sits whole in note1, and note2 carries no Chinese
// text.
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

// Read-ID window: the ID read from the chip beside the library's, the manual choice to end or skip
// with their notes, and saving to the library.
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

// Pin-test window: a legend entry for each pin state, the no-chip and not-measured messages, and
// the ReTest, Cancel and Ignore buttons, laid two entries to a line.
constexpr caption pins_read[] = {
    {"title", {"Read Pins", "读引脚"}},          {"legend.ok", {"OK", "正常"}},
    {"legend.short", {"Short Circuit", "短路"}}, {"legend.open", {"Open Circuit", "开路"}},
    {"legend.unused", {"Not User", "不使用"}},   {"no_chip", {"Not IC!", "无芯片!"}},
    {"retest", {"ReTest", "重新测试"}},          {"cancel", {"Cancel", "取消"}},
    {"ignore", {"Ignore", "忽略跳过"}},          {"not_measured", {"Pins not measured", "引脚未检测"}},
};

// Detection window: status and read-ID labels, the detect and cancel buttons, and the accessible
// name of the matching-devices list.
constexpr caption device_detect[] = {
    {"title", {"devect device", "型号检测"}},
    {"status", {"Status:", "状态:"}},
    {"read_id", {"Read ID:", "读入ID:"}},
    {"detect", {"Devect", "检测"}},
    {"cancel", {"Cancel", "取消"}},
    {"devices", {"Matching devices", "匹配型号"}},  // the list's accessible name
};

// Offline download window: item, erase, control-mode, ID-check and buzzer settings, the chip and
// file summary with its checksum, and the download, config and serial-number buttons; the items
// label is the same in both languages.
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

// Options window: the sound and buffer-clearing general options, then the pin-contact, ID-check,
// ID-error, erase and read-twice programming options.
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

// SPI speed window: its three speed choices and the OK and Cancel buttons.
constexpr caption spi_speed[] = {
    {"title", {"SPI Speed Setting", "SPI速度设置"}},
    {"fast", {"Fast Speed", "最快烧录速度"}},
    {"normal", {"Normal Speed", "正常烧录速度"}},
    {"slow", {"Slow Speed", "最慢烧录速度"}},
    {"ok", {"OK", "确定"}},
    {"cancel", {"Cancel", "取消"}},
};

// Shared message box: the notice title and its two buttons.
constexpr caption message_box[] = {
    {"notice_title", {"Message !", "提示 !"}},
    {"ok", {"OK", "确定"}},
    {"cancel", {"Cancel", "取消"}},
};

// About box; the tagline keeps the same English text in both languages.
constexpr caption about[] = {
    {"title", {"about", "关于我们"}},
    {"tagline", {"HI-Speed flash programmer", "HI-Speed flash programmer"}},
};

// Manual window: its title, the page name and the close button.
constexpr caption manual_window[] = {
    {"title", {"Content", "帮助主题"}},
    {"page", {"Operator's manual", "使用说明书"}},
    {"close", {"Close", "关闭"}},
};

// Software update window; help_title and status keep English text in Chinese too.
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

// Driver install window: installing the udev rule, checking access to the programmer and the
// picture guide; the title is the same in both languages.
constexpr caption driver_install[] = {
    {"title", {"usbInstall", "usbInstall"}},
    {"install", {"Install the USB access rule (udev)", "安装USB访问规则 (udev)"}},
    {"access", {"Check access to the programmer", "检查编程器访问权限"}},
    {"guide", {"Setup steps (7 pictures)", "设置步骤 (7图)"}},
};

// Password window for locking and unlocking: both titles and both notes share one table, with the
// fields and buttons common to the two directions.
constexpr caption password[] = {
    {"lock_title", {"Lock for Production", "生产锁定"}},
    {"unlock_title", {"Unlock", "解除锁定"}},
    {"lock_note",
     {"Until the window is unlocked with this password, only the Auto page works.",
      "用此密码解除锁定之前，只有自动烧录页可用。"}},
    {"unlock_note", {"The password the window was locked with.", "锁定窗口时设置的密码。"}},
    {"hidden_note", {"Nothing is shown as you type.", "输入时不显示任何字符。"}},
    {"password", {"Password:", "密码:"}},
    {"again", {"Password again:", "再次输入密码:"}},
    {"ok", {"OK", "确定"}},
    {"cancel", {"Cancel", "取消"}},
};

}  // namespace

// Linear search by the control key; the first entry with a matching key wins, so a duplicate later
// in a table is never reached. A missing key throws instead of returning an empty view.
std::string_view caption_of(caption_table table, std::string_view control, bool chinese)
{
    const auto found = std::ranges::find(table, control, &caption::control);
    if (found == table.end())
        throw std::out_of_range("no caption for the control \"" + std::string(control) + "\"");
    return chinese ? found->text.zh : found->text.en;
}

// Each accessor turns its array into a span over every entry, so adding an entry needs no other
// change.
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
caption_table password_captions() { return password; }

}  // namespace vnt
