// The port path lookup over a sysfs tree laid out as the kernel lays it out:
// bus/usb/devices holds links to the device folders, root hubs are "usbN",
// interfaces "<port path>:<config>.<interface>" without numbers of their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "link/port_path.h"

namespace vnt::test {
namespace {

namespace fs = std::filesystem;

class PortPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("vnt_sysfs_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "bus" / "usb" / "devices");
        device("usb1", "pci0000:00/usb1", 1, 1);
        device("1-2", "pci0000:00/usb1/1-2", 1, 4);
        device("1-2.3", "pci0000:00/usb1/1-2/1-2.3", 1, 9);
        interface("1-2.3:1.0", "pci0000:00/usb1/1-2/1-2.3/1-2.3:1.0");
        device("usb2", "pci0000:00/usb2", 2, 1);
        device("2-1", "pci0000:00/usb2/2-1", 2, 9);
    }
    void TearDown() override { fs::remove_all(root_); }

    // A device folder under devices/ and its link in bus/usb/devices.
    void device(const std::string& name, const std::string& place, int busnum, int devnum)
    {
        const fs::path folder = interface(name, place);
        std::ofstream(folder / "busnum") << busnum << '\n';
        std::ofstream(folder / "devnum") << devnum << '\n';
    }
    fs::path interface(const std::string& name, const std::string& place)
    {
        const fs::path folder = root_ / "devices" / place;
        fs::create_directories(folder);
        fs::create_directory_symlink(folder, root_ / "bus" / "usb" / "devices" / name);
        return folder;
    }

    fs::path root_;
};

TEST_F(PortPath, TheFolderWithTheDevicesBusAndDeviceNumbersNamesItsPort)
{
    const struct {
        int busnum, devnum;
        std::optional<std::string> port;
    } cases[] = {
        {1, 9, "1-2.3"},       // behind a hub
        {2, 9, "2-1"},         // the same device number on another bus
        {1, 4, "1-2"},         // the hub itself
        {1, 1, std::nullopt},  // a root hub has no port
        {1, 7, std::nullopt},  // no such device
    };
    for (const auto& c : cases)
        EXPECT_EQ(usb_port_path(root_, c.busnum, c.devnum), c.port) << c.busnum << ":" << c.devnum;
}

TEST_F(PortPath, NoSysfsFindsNothing) { EXPECT_EQ(usb_port_path(root_ / "none", 1, 9), std::nullopt); }

}  // namespace
}  // namespace vnt::test
