// The libusb-0.1 interface of the simulator: one bus with the programmer on
// it while it is plugged in, and transfers handed to the simulator.
#include <usb.h>

#include <atomic>
#include <cstring>

#include "sim/facade/instance.h"

struct usb_dev_handle {
    vnt::sim::simulator::connection connection;
    struct usb_device* device;
};

namespace {

using vnt::sim::instance;

// The descriptors of the programmer: one configuration, one interface, bulk
// endpoints 0x01 and 0x81.
struct programmer_descriptors {
    usb_endpoint_descriptor endpoints[2]{};
    usb_interface_descriptor altsetting{};
    usb_interface interface{};
    usb_config_descriptor config{};
    struct usb_device device{};
    usb_bus bus{};

    programmer_descriptors()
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
        config.wTotalLength = USB_DT_CONFIG_SIZE + USB_DT_INTERFACE_SIZE + 2 * USB_DT_ENDPOINT_SIZE;
        config.bNumInterfaces = 1;
        config.bConfigurationValue = 1;
        config.MaxPower = 50;
        config.interface = &interface;

        std::strcpy(device.filename, "001");
        device.bus = &bus;
        device.descriptor.bLength = USB_DT_DEVICE_SIZE;
        device.descriptor.bDescriptorType = USB_DT_DEVICE;
        device.descriptor.bcdUSB = 0x0200;
        device.descriptor.bMaxPacketSize0 = 64;
        device.descriptor.idVendor = 0x0483;
        device.descriptor.idProduct = 0x1698;
        device.descriptor.bcdDevice = 0x0100;
        device.descriptor.bNumConfigurations = 1;
        device.config = &config;
        device.devnum = 1;
        std::strcpy(bus.dirname, "001");
        bus.location = 1;
    }

    usb_bus* refresh(bool plugged)
    {
        bus.devices = plugged ? &device : nullptr;
        return &bus;
    }
};

programmer_descriptors& descriptors()
{
    static programmer_descriptors d;
    return d;
}

// Process-wide, as in libusb-0.1. Not thread_local: a library with dynamic
// TLS that the host unloads and loads again leaves stale TLS blocks behind.
std::atomic<const char*> last_error{"no error"};

int result(int code)
{
    switch (code) {
    case vnt::sim::usb_busy: last_error = "Device or resource busy"; break;
    case vnt::sim::usb_no_device: last_error = "No such device"; break;
    case vnt::sim::usb_timeout: last_error = "Connection timed out"; break;
    case vnt::sim::usb_overflow: last_error = "Value too large for defined data type"; break;
    case vnt::sim::usb_pipe: last_error = "Broken pipe"; break;
    case vnt::sim::usb_invalid: last_error = "Invalid argument"; break;
    default: break;
    }
    return code;
}

int handle_state(usb_dev_handle* dev)
{
    if (dev == nullptr)
        return result(vnt::sim::usb_invalid);
    return instance().alive(dev->connection) ? 0 : result(vnt::sim::usb_no_device);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void usb_init(void)
{
    descriptors().refresh(instance().plugged());
}

__attribute__((visibility("default"))) void usb_set_debug(int) {}

__attribute__((visibility("default"))) int usb_find_busses(void)
{
    descriptors().refresh(instance().plugged());
    return 0;
}

__attribute__((visibility("default"))) int usb_find_devices(void)
{
    const bool before = descriptors().bus.devices != nullptr;
    const bool now = instance().scan_bus();
    descriptors().refresh(now);
    return before == now ? 0 : 1;
}

__attribute__((visibility("default"))) struct usb_bus* usb_get_busses(void)
{
    return descriptors().refresh(instance().plugged());
}

__attribute__((visibility("default"))) usb_dev_handle* usb_open(struct usb_device* dev)
{
    if (dev != &descriptors().device)
        return nullptr;
    const auto connection = instance().open();
    if (!connection) {
        result(vnt::sim::usb_no_device);
        return nullptr;
    }
    return new usb_dev_handle{*connection, dev};
}

__attribute__((visibility("default"))) int usb_close(usb_dev_handle* dev)
{
    if (dev == nullptr)
        return result(vnt::sim::usb_invalid);
    instance().close(dev->connection);
    delete dev;
    return 0;
}

__attribute__((visibility("default"))) struct usb_device* usb_device(usb_dev_handle* dev)
{
    return dev == nullptr ? nullptr : dev->device;
}

__attribute__((visibility("default"))) int usb_set_configuration(usb_dev_handle* dev, int configuration)
{
    if (const int state = handle_state(dev); state != 0)
        return state;
    return configuration == 1 ? 0 : result(vnt::sim::usb_invalid);
}

__attribute__((visibility("default"))) int usb_claim_interface(usb_dev_handle* dev, int interface)
{
    if (const int state = handle_state(dev); state != 0)
        return state;
    if (interface != 0)
        return result(vnt::sim::usb_invalid);
    return instance().claim(dev->connection) ? 0 : result(vnt::sim::usb_busy);
}

__attribute__((visibility("default"))) int usb_release_interface(usb_dev_handle* dev, int interface)
{
    if (const int state = handle_state(dev); state != 0)
        return state;
    return interface == 0 ? 0 : result(vnt::sim::usb_invalid);
}

__attribute__((visibility("default"))) int usb_set_altinterface(usb_dev_handle* dev, int alternate)
{
    if (const int state = handle_state(dev); state != 0)
        return state;
    return alternate == 0 ? 0 : result(vnt::sim::usb_invalid);
}

__attribute__((visibility("default"))) int usb_resetep(usb_dev_handle* dev, unsigned int) { return handle_state(dev); }

__attribute__((visibility("default"))) int usb_clear_halt(usb_dev_handle* dev, unsigned int)
{
    return handle_state(dev);
}

__attribute__((visibility("default"))) int usb_reset(usb_dev_handle* dev) { return handle_state(dev); }

__attribute__((visibility("default"))) int usb_control_msg(usb_dev_handle* dev, int requesttype, int request,
                                                           int value, int index, char* bytes, int size, int timeout)
{
    if (dev == nullptr || size < 0 || (size > 0 && bytes == nullptr))
        return result(vnt::sim::usb_invalid);
    return result(instance().control(dev->connection, requesttype, request, value, index,
                                     {reinterpret_cast<std::uint8_t*>(bytes), static_cast<std::size_t>(size)},
                                     timeout));
}

__attribute__((visibility("default"))) int usb_bulk_write(usb_dev_handle* dev, int ep, const char* bytes, int size,
                                                          int timeout)
{
    if (dev == nullptr || size < 0 || (size > 0 && bytes == nullptr))
        return result(vnt::sim::usb_invalid);
    return result(instance().bulk_write(
        dev->connection, ep, {reinterpret_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(size)}, timeout));
}

__attribute__((visibility("default"))) int usb_bulk_read(usb_dev_handle* dev, int ep, char* bytes, int size,
                                                         int timeout)
{
    if (dev == nullptr || size < 0 || (size > 0 && bytes == nullptr))
        return result(vnt::sim::usb_invalid);
    return result(instance().bulk_read(dev->connection, ep,
                                       {reinterpret_cast<std::uint8_t*>(bytes), static_cast<std::size_t>(size)},
                                       timeout));
}

__attribute__((visibility("default"))) int usb_get_string_simple(usb_dev_handle* dev, int index, char* buf,
                                                                 size_t buflen)
{
    if (const int state = handle_state(dev); state != 0)
        return state;
    if (buf == nullptr || buflen == 0 || index < 1 || index > 2)
        return result(vnt::sim::usb_invalid);
    const char* text = index == 1 ? "VNT" : "VNT-561";
    std::strncpy(buf, text, buflen - 1);
    buf[buflen - 1] = '\0';
    return static_cast<int>(std::strlen(buf));
}

__attribute__((visibility("default"))) char* usb_strerror(void) { return const_cast<char*>(last_error.load()); }

}  // extern "C"
