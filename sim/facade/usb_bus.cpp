/*
 * Keeps the libusb-0.1 picture of the simulated bus in step with the programmer bus.
 * refresh_usb_bus re-links one usb_device per plugged programmer, drawing them from a descriptor
 * store that only grows, so pointers held by open handles stay valid. programmer_index turns such
 * a pointer back into a bus slot. The sysfs tree is written into a private temporary folder only
 * after sysfs_root has been called, and it is written again whenever the device list changes. All
 * of this shared state lives in one function-local static, guarded by its mutex.
 */
#include "sim/facade/usb_bus.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "sim/facade/instance.h"
#include "sim/sysfs_tree.h"

namespace vnt::sim {

namespace {

// The descriptors of one programmer: one configuration, one interface, bulk
// endpoints 0x01 and 0x81.
struct programmer_descriptors {
    usb_endpoint_descriptor endpoints[2]{};
    usb_interface_descriptor altsetting{};
    usb_interface interface {
    };
    usb_config_descriptor config{};
    struct usb_device device {};

    // The descriptors point into the object's own members, so the object must never be copied or
    // moved. A deque's emplace_back leaves existing elements where they are.
    explicit programmer_descriptors(usb_bus* bus)
    {
        for (int i = 0; i < 2; ++i) {
            endpoints[i].bLength = USB_DT_ENDPOINT_SIZE;
            endpoints[i].bDescriptorType = USB_DT_ENDPOINT;
            endpoints[i].bEndpointAddress = i == 0 ? 0x01 : 0x81;
            endpoints[i].bmAttributes = USB_ENDPOINT_TYPE_BULK;
            endpoints[i].wMaxPacketSize = 64;
        }
        altsetting.bLength = USB_DT_INTERFACE_SIZE;
        altsetting.bDescriptorType = USB_DT_INTERFACE;
        altsetting.bNumEndpoints = 2;
        altsetting.bInterfaceClass = USB_CLASS_VENDOR_SPEC;
        altsetting.endpoint = endpoints;
        interface.altsetting = &altsetting;
        interface.num_altsetting = 1;
        config.bLength = USB_DT_CONFIG_SIZE;
        config.bDescriptorType = USB_DT_CONFIG;
        // 9 + 9 + 2 × 7 = 32 bytes: the configuration, the interface and both endpoint
        // descriptors.
        config.wTotalLength = USB_DT_CONFIG_SIZE + USB_DT_INTERFACE_SIZE + 2 * USB_DT_ENDPOINT_SIZE;
        config.bNumInterfaces = 1;
        config.bConfigurationValue = 1;
        config.MaxPower = 50;
        config.interface = &interface;

        device.bus = bus;
        device.descriptor.bLength = USB_DT_DEVICE_SIZE;
        device.descriptor.bDescriptorType = USB_DT_DEVICE;
        device.descriptor.bcdUSB = 0x0200;
        device.descriptor.bMaxPacketSize0 = 64;
        device.descriptor.idVendor = 0x0483;
        device.descriptor.idProduct = 0x1698;
        device.descriptor.bcdDevice = 0x0100;
        device.descriptor.bNumConfigurations = 1;
        device.config = &config;
    }
};

// A folder of this process's own, removed when the library is unloaded (by
// the process that made it, not by a forked child).
class private_folder {
public:
    const std::filesystem::path& path()
    {
        // The folder is made on first use. If mkdtemp fails, the path stays empty, the next call
        // tries again, and an empty path is returned meanwhile. mkdtemp rewrites the XXXXXX in
        // place, so the buffer must be writable.
        if (path_.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "vnt561sim-sysfs-XXXXXX").string();
            if (::mkdtemp(pattern.data()) != nullptr) {
                path_ = pattern;
                owner_ = ::getpid();
            }
        }
        return path_;
    }
    ~private_folder()
    {
        std::error_code ec;
        // A forked child runs this destructor on its own copy of the static. The pid check keeps
        // the child from deleting the parent's folder.
        if (!path_.empty() && owner_ == ::getpid())
            std::filesystem::remove_all(path_, ec);
    }

private:
    std::filesystem::path path_;
    pid_t owner_ = 0;
};

struct usb_bus_view {
    std::mutex mutex;
    usb_bus bus{};
    std::deque<programmer_descriptors> descriptors;  // only grows: handles keep pointers into it
    std::vector<bus_device> shown;
    bool tree_written = false;
    bool tree_wanted = false;  // written only once a host asked where it is
    private_folder sysfs;

    usb_bus_view()
    {
        // The bus number is zero-padded to three digits, so 5 becomes "005".
        std::snprintf(bus.dirname, sizeof(bus.dirname), "%03d", sim_bus_number);
        bus.location = sim_bus_number;
    }
};

usb_bus_view& view()
{
    static usb_bus_view v;
    return v;
}

void write_tree(usb_bus_view& v)
{
    try {
        // If writing fails, the error goes to stderr and tree_written stays false. The next
        // refresh then tries again, because its check includes !tree_written.
        write_sysfs_tree(v.sysfs.path(), v.shown);
        v.tree_written = true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vnt561sim: cannot write the sysfs tree: %s\n", e.what());
    }
}

}  // namespace

usb_bus* refresh_usb_bus()
{
    usb_bus_view& v = view();
    std::lock_guard lock(v.mutex);
    auto devices = bus().devices();
    // devices() covers every slot, plugged or not. Growing the store to that size keeps d.index
    // inside it.
    while (v.descriptors.size() < devices.size())
        v.descriptors.emplace_back(&v.bus);
    struct usb_device* last = nullptr;
    // The linked list is rebuilt from nothing on every refresh. Unplugged slots are left out, but
    // their structs stay in the store.
    v.bus.devices = nullptr;
    for (const bus_device& d : devices) {
        if (!d.plugged)
            continue;
        struct usb_device& dev = v.descriptors[d.index].device;
        dev.devnum = static_cast<std::uint8_t>(d.devnum);
        std::snprintf(dev.filename, sizeof(dev.filename), "%03d", d.devnum);
        dev.prev = last;
        dev.next = nullptr;
        (last == nullptr ? v.bus.devices : last->next) = &dev;
        last = &dev;
    }
    // shown is updated even while no tree is wanted, and tree_written stays false. So the first
    // refresh after sysfs_root writes the tree.
    if (devices != v.shown || !v.tree_written) {
        v.shown = std::move(devices);
        if (v.tree_wanted)
            write_tree(v);
    }
    return &v.bus;
}

std::optional<std::size_t> programmer_index(const struct usb_device* dev)
{
    usb_bus_view& v = view();
    std::lock_guard lock(v.mutex);
    for (std::size_t i = 0; i < v.descriptors.size(); ++i)
        if (&v.descriptors[i].device == dev)
            return i;
    return std::nullopt;
}

const char* sysfs_root()
{
    usb_bus_view& v = view();
    {
        std::lock_guard lock(v.mutex);
        // The lock is released before refresh_usb_bus, because that function takes the same
        // non-recursive mutex itself.
        v.tree_wanted = true;
    }
    refresh_usb_bus();
    std::lock_guard lock(v.mutex);
    // The pointer refers into the static folder path and stays valid until the library is
    // unloaded. It is empty if the folder could not be made.
    return v.sysfs.path().c_str();
}

}  // namespace vnt::sim
