/*
 * Tests the driver-install model against a temporary directory. Fake sysfs entries and device
 * nodes feed find_programmer_nodes, and device_access_report turns a node list into coloured log
 * lines. check_installer, driver_install_arguments, driver_install_result and driver_guide are
 * each checked on their own. Both helpers write every fake file, so each test sees only what it
 * created.
 */
#include "app/models/driver_install.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "core/tests/database_fixture.h"

namespace vnt {
namespace {

using testing::temp_dir;

// Creates the parent folders first, because an ofstream opened on a path whose folders do not
// exist fails without throwing.
void write_text(const std::filesystem::path& path, std::string_view text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Lays out one USB device as sysfs does: a folder named after the port, holding idVendor,
// idProduct, busnum and devnum files, each value ending in a newline.
void fake_usb_device(const std::filesystem::path& sysfs, std::string_view name, std::string_view vendor,
                     std::string_view product, std::string_view bus, std::string_view device)
{
    write_text(sysfs / name / "idVendor", std::string(vendor) + "\n");
    write_text(sysfs / name / "idProduct", std::string(product) + "\n");
    write_text(sysfs / name / "busnum", std::string(bus) + "\n");
    write_text(sysfs / name / "devnum", std::string(device) + "\n");
}

TEST(DriverInstall, FindsTheProgrammersDeviceNodes)
{
    temp_dir dir;
    const auto sysfs = dir.path() / "sys";
    const auto dev = dir.path() / "dev";
    // Devices 1-1 and 2-1 share one vendor and product pair, while 1-2 differs only in product.
    // Only the two matching devices come back, so the search filters on the product ID as well as
    // the vendor.
    fake_usb_device(sysfs, "1-1", "0483", "1698", "1", "7");
    fake_usb_device(sysfs, "1-2", "0483", "5740", "1", "8");
    fake_usb_device(sysfs, "2-1", "0483", "1698", "2", "12");
    std::filesystem::create_directories(sysfs / "usb1");  // a hub without the files
    // Only bus 1, device 7 gets a node file. The expected paths show bus and device numbers padded
    // to three digits, so "2" and "12" become 002/012.
    write_text(dev / "001/007", "");

    auto nodes = find_programmer_nodes(sysfs, dev);
    // Directory iteration order is unspecified, so the result is sorted by node path before it is
    // indexed.
    std::ranges::sort(nodes, {}, &usb_device_node::node);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].node, dev / "001/007");
    EXPECT_TRUE(nodes[0].can_open);
    EXPECT_EQ(nodes[1].node, dev / "002/012");
    // can_open is false here because no file exists at dev/002/012.
    EXPECT_FALSE(nodes[1].can_open) << "no such node";
    // A sysfs root that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(find_programmer_nodes(dir.path() / "missing", dev).empty());
}

TEST(DriverInstall, AccessReport)
{
    // With no nodes at all, the report is a single failure-coloured line.
    const auto none = device_access_report({}, false);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].colour, log_colour::ng);

    const auto ok = device_access_report({{"/dev/bus/usb/001/007", true}}, false);
    EXPECT_EQ(ok, (log_lines{{log_colour::ok, "Programmer found, access OK: /dev/bus/usb/001/007"}}));

    // A node that cannot be opened gives a failure line followed by an info line.
    const auto denied = device_access_report({{"/dev/bus/usb/001/007", false}}, true);
    ASSERT_EQ(denied.size(), 2u);
    EXPECT_EQ(denied[0].colour, log_colour::ng);
    EXPECT_EQ(denied[1].colour, log_colour::info) << "what to do";
}

TEST(DriverInstall, InstallerRunsOnlyWhenOnlyRootCanChangeIt)
{
    temp_dir dir;
    const auto script = dir.path() / "install-udev-rule";
    write_text(script, "#!/bin/sh\n");
    // Adding group write lets someone other than the owner change the script, and check_installer
    // must then report a problem.
    std::filesystem::permissions(script, std::filesystem::perms::group_write, std::filesystem::perm_options::add);
    EXPECT_NE(check_installer(script, false).problem, "") << "others may change it";
    // A relative path is refused as well, even though it is never looked up.
    EXPECT_NE(check_installer("relative/installer", false).problem, "");
    const auto missing = dir.path() / "missing";
    EXPECT_EQ(check_installer(missing, false).problem, "cannot find " + missing.string());
    // The second argument switches the message to Chinese; the path is appended in the same way in
    // both languages.
    EXPECT_EQ(check_installer(missing, true).problem, "找不到 " + missing.string());
    // A root-owned system file, reached through symbolic links.
    const auto shell = check_installer("/bin/sh", true);
    EXPECT_EQ(shell.problem, "");
    // resolved holds the canonical path of the checked file, with every link followed.
    EXPECT_EQ(shell.resolved, std::filesystem::canonical("/bin/sh"));
    // The installer is run through pkexec, with its own path as the only argument.
    EXPECT_EQ(driver_install_arguments("/usr/share/vnt561/install-udev-rule"),
              (std::vector<std::string>{"pkexec", "/usr/share/vnt561/install-udev-rule"}));
}

TEST(DriverInstall, ResultLinesAndGuide)
{
    // The second argument picks the language: (true, false) gives the English success line and
    // (false, true) gives the Chinese failure line.
    EXPECT_EQ(driver_install_result(true, false), (log_line{log_colour::ok, "setup usb driver = Ok!"}));
    EXPECT_EQ(driver_install_result(false, true), (log_line{log_colour::ng, "安装USB驱动 = 失败"}));
    driver_guide guide;
    // Seven next() calls wrap back to picture 0 and an eighth gives 1, so the guide cycles through
    // seven pictures, numbered 0 to 6.
    for (int i = 0; i < 7; ++i) {
        guide.next();
    }
    EXPECT_EQ(guide.picture(), 0) << "seven presses return to the first picture";
    guide.next();
    EXPECT_EQ(guide.picture(), 1);
}

}  // namespace
}  // namespace vnt
