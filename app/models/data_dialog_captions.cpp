/*
 * Caption tables for the buffer editor and its goto, fill and copy dialogs, each returned as a
 * span over a static array and read through caption_of, which throws for a key that is not listed.
 * Several editor entries, such as the mode and tab names and the range labels, keep English text
 * in both languages, so only their keys tell them apart in a window.
 */
#include "app/models/data_dialog_captions.h"

namespace vnt {
namespace {

// The toolbar, the address and mode row, the tabs and range labels; the
// find row and the file comparison are our own additions.
constexpr caption buffer_edit[] = {
    {"title", {"Data Buffer", "数据缓冲区"}},
    {"goto", {"GotoAddr", "定位"}},
    {"copy", {"Copy", "复制"}},
    {"fill", {"Fill", "填充"}},
    {"current_address", {"Currect Address:", "当前地址:"}},
    {"address_unit", {"H", "H"}},
    {"mode", {"Mode:", "模式:"}},
    {"mode.edit", {"Edit", "Edit"}},
    {"mode.view", {"View(Read Only)", "View(Read Only)"}},
    {"tab.flash", {"Flash", "Flash"}},
    {"tab.security", {"Security Registres", "Security Registres"}},
    {"range.flash", {"Flash:", "Flash:"}},
    {"range.security", {"Security Registers:", "Security Registers:"}},
    {"panes", {"Buffer contents", "缓冲区内容"}},
    {"scroll", {"Buffer position", "缓冲区位置"}},
    {"find", {"Find:", "查找:"}},
    {"find.hex", {"Hex", "十六进制"}},
    {"find.text", {"Text", "文本"}},
    {"find.next", {"Find Next", "向后查找"}},
    {"find.previous", {"Find Previous", "向前查找"}},
    {"compare", {"Compare with File", "与文件比较"}},
    {"compare.next", {"Next Difference", "下一处差异"}},
    {"status", {"Status:", "消息:"}},
};

// Goto dialog: the hexadecimal address field and its OK and Cancel buttons.
constexpr caption buffer_goto[] = {
    {"title", {"Goto Address", "定位地址"}},
    {"address", {"address Hex:", "地址（十六进制）："}},
    {"ok", {"OK", "确定"}},
    {"cancel", {"Cancel", "取消"}},
};

// Fill dialog: the value field, a note that the whole buffer is set to the value, and its buttons.
constexpr caption buffer_fill[] = {
    {"title", {"Buffer Fill", "缓冲区填充"}},
    {"value", {"Velue:", "数值"}},
    {"note", {"Set Buffer All Data = 00/FF", "缓冲区全部数据设为 = 00/FF"}},
    {"ok", {"OK", "确定"}},
    {"cancel", {"Cancel", "取消"}},
};

// Copy dialog: hexadecimal source start and end, the target start, a status line and its buttons.
constexpr caption buffer_copy[] = {
    {"title", {"Copy Data", "复制数据"}},
    {"start", {"Copy Start address Hex:", "复制开始地址（十六进制）："}},
    {"end", {"Copy End address Hex:", "复制结束地址（十六进制）："}},
    {"target", {"Object Start address Hex:", "目标开始地址（十六进制）："}},
    {"status", {"Status:", "消息:"}},
    {"ok", {"OK", "确定"}},
    {"cancel", {"Cancel", "取消"}},
};

}  // namespace

// These spans stay valid for the whole run; a new control in these windows needs its entry added
// here before caption_of can find it.
caption_table buffer_edit_captions() { return buffer_edit; }
caption_table buffer_goto_captions() { return buffer_goto; }
caption_table buffer_fill_captions() { return buffer_fill; }
caption_table buffer_copy_captions() { return buffer_copy; }

}  // namespace vnt
