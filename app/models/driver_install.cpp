/*
 * Holds the Linux logic behind the USB driver window, free of widgets. It checks the shipped
 * installer before it runs as root through pkexec and turns the install outcome into a log line.
 * It also finds the programmer's device nodes through sysfs, reports whether this user may open
 * them, and gives the guide's step texts. Every message is a bi_text pair chosen by the `chinese`
 * flag.
 */
#include "app/models/driver_install.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "engine/texts.h"

namespace vnt {
namespace {

// Compared as text with the first line of each sysfs device's idVendor and idProduct files, so
// case and width must match what sysfs writes.
constexpr std::string_view programmer_vendor = "0483";
constexpr std::string_view programmer_product = "1698";

constexpr bi_text install_ok{"setup usb driver = Ok!", "安装USB驱动 = 成功"};
constexpr bi_text install_fail{"setup usb driver = Fail!", "安装USB驱动 = 失败"};
constexpr bi_text no_programmer{"No programmer found on USB: plug it in and check the cable.",
                                "USB上未找到编程器：请插入编程器并检查连接线。"};
constexpr bi_text access_ok{"Programmer found, access OK: ", "已找到编程器，可以访问："};
constexpr bi_text access_denied{"Programmer found, but this user cannot open it: ",
                                "已找到编程器，但当前用户无权访问："};
constexpr bi_text access_advice{"Install the device rule with the first button, then replug the programmer.",
                                "请用第一个按钮安装设备规则，然后重新插入编程器。"};

constexpr bi_text not_absolute{"the installer path is not absolute: ", "安装程序的路径不是绝对路径："};
constexpr bi_text cannot_find{"cannot find ", "找不到 "};
constexpr bi_text cannot_examine{"cannot examine ", "无法检查 "};
constexpr bi_text changeable{" can be changed by users other than root", " 可被root以外的用户修改"};

constexpr std::array<bi_text, driver_guide::picture_count> guide_steps{{
    {"Plug the programmer into a USB port.", "将编程器插入USB接口。"},
    {"Press the first button to install the device rule.", "按第一个按钮安装设备规则。"},
    {"Enter your password when the system asks for it.", "系统询问时输入您的密码。"},
    {"The rule 60-vnt561.rules is now in /etc/udev/rules.d.", "规则 60-vnt561.rules 已安装到 /etc/udev/rules.d。"},
    {"Unplug the programmer and plug it in again.", "拔下编程器后重新插入。"},
    {"Press the second button to check the access.", "按第二个按钮检查访问权限。"},
    {"A green line: the programmer is ready to use.", "显示绿色行：编程器可以使用。"},
}};

std::string in_language(const bi_text& text, bool chinese) { return std::string(chinese ? text.zh : text.en); }

// A file that cannot be opened or read yields an empty string, which matches no ID or number.
std::string first_line(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

installer_check check_installer(const std::filesystem::path& installer, bool chinese)
{
    if (!installer.is_absolute()) {
        return {{}, in_language(not_absolute, chinese) + installer.string()};
    }
    std::error_code error;
    // canonical fails for a missing file and resolves every symlink, so the loop checks the real
    // file and its real folders.
    const auto resolved = std::filesystem::canonical(installer, error);
    if (error) {
        return {{}, in_language(cannot_find, chinese) + installer.string()};
    }
    // Walks from the file up to the root: for /opt/vnt/install it checks the file, then /opt/vnt,
    // /opt and /. Any part not owned by root, or writable by group or others, ends the walk with a
    // problem. The loop stops at /, whose parent_path is itself.
    for (std::filesystem::path p = resolved;; p = p.parent_path()) {
        struct stat info {};
        if (::stat(p.c_str(), &info) != 0) {
            return {resolved, in_language(cannot_examine, chinese) + p.string()};
        }
        if (info.st_uid != 0 || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
            return {resolved, p.string() + in_language(changeable, chinese)};
        }
        if (p == p.parent_path()) {
            return {resolved, {}};
        }
    }
}

std::vector<std::string> driver_install_arguments(const std::filesystem::path& resolved_installer)
{
    // pkexec gets the resolved path, so what runs is the file check_installer examined.
    return {"pkexec", resolved_installer.string()};
}

log_line driver_install_result(bool installed, bool chinese)
{
    return installed ? log_line{log_colour::ok, in_language(install_ok, chinese)}
                     : log_line{log_colour::ng, in_language(install_fail, chinese)};
}

std::vector<usb_device_node> find_programmer_nodes(const std::filesystem::path& sysfs_devices,
                                                   const std::filesystem::path& dev_usb)
{
    std::vector<usb_device_node> nodes;
    std::error_code error;
    // The error_code overload turns a missing sysfs folder into an empty result instead of an
    // exception; entries without matching ID files, such as interfaces, are skipped.
    for (const auto& entry : std::filesystem::directory_iterator(sysfs_devices, error)) {
        const auto& dir = entry.path();
        if (first_line(dir / "idVendor") != programmer_vendor || first_line(dir / "idProduct") != programmer_product) {
            continue;
        }
        unsigned bus = 0;
        unsigned device = 0;
        if (std::sscanf(first_line(dir / "busnum").c_str(), "%u", &bus) != 1 ||
            std::sscanf(first_line(dir / "devnum").c_str(), "%u", &device) != 1) {
            continue;
        }
        char name[16];
        // Zero-padded to three digits as in /dev/bus/usb: bus 1, device 5 gives 001/005.
        std::snprintf(name, sizeof name, "%03u/%03u", bus, device);
        const auto node = dev_usb / name;
        // access() checks read and write together for the process's real user.
        nodes.push_back({node, ::access(node.c_str(), R_OK | W_OK) == 0});
    }
    return nodes;
}

log_lines device_access_report(const std::vector<usb_device_node>& nodes, bool chinese)
{
    // With no node the report is one red line. Otherwise each node gets a line, and one advice
    // line follows if any node was denied.
    if (nodes.empty()) {
        return {{log_colour::ng, in_language(no_programmer, chinese)}};
    }
    log_lines lines;
    bool denied = false;
    for (const auto& n : nodes) {
        if (n.can_open) {
            lines.push_back({log_colour::ok, in_language(access_ok, chinese) + n.node.string()});
        } else {
            denied = true;
            lines.push_back({log_colour::ng, in_language(access_denied, chinese) + n.node.string()});
        }
    }
    if (denied) {
        lines.push_back({log_colour::info, in_language(access_advice, chinese)});
    }
    return lines;
}

std::string_view guide_step(int picture, bool chinese)
{
    // at() throws std::out_of_range outside 0 to 6; driver_guide::next wraps back to 0, so its
    // values stay in range.
    return guide_steps.at(static_cast<std::size_t>(picture)).text(chinese);
}

}  // namespace vnt
