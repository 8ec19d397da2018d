// Run-time binding of the libusb-0.1 library. The library is never linked:
// usb_init() loads it with dlopen and resolves the functions the program
// uses. Each forwarding function below calls the bound function, or reports
// failure without calling anything when the library or that function is
// absent, so the program runs on, disconnected.
//
// Like every use of the link, call these under the link lock (link_lock.h):
// usb_init() may rebind while another thread would be calling through.
#pragma once

#include <string>

// The libusb-0.1 structures (<usb.h> has their layout). That header also
// declares a function named usb_device, hence `struct usb_device` below.
struct usb_bus;
struct usb_device;
struct usb_dev_handle;

namespace vnt {

inline constexpr const char* default_usb_library = "libusb-0.1.so.4";
// Environment variable naming another library file (the simulator, say).
inline constexpr const char* usb_library_env = "VNT561_LIBUSB";

// The front ends' setting: a library file to bind instead of the default;
// "" returns to the default. Takes effect at the next usb_init().
void set_usb_library_path(std::string path);

// The file the next usb_init() binds: VNT561_LIBUSB when set and not empty,
// else the setting, else the default.
std::string usb_library_path();

// True while a library is loaded.
bool usb_library_bound();

// The loader's message when the last usb_init() could not load the
// library; empty once one is loaded.
std::string usb_bind_error();

// Where the bound library's bus shows in sysfs (port_path.h): /sys, or the
// folder a simulated bus names for itself.
std::string usb_sysfs_root();

// Loads the library (again only when the chosen file changed, so repeated
// calls hold one reference at most), resolves its functions and calls its
// own usb_init when present.
void usb_init();

int usb_find_busses();
int usb_find_devices();
usb_bus* usb_get_busses();
usb_dev_handle* usb_open(struct usb_device* dev);
int usb_close(usb_dev_handle* dev);
int usb_set_configuration(usb_dev_handle* dev, int configuration);
int usb_claim_interface(usb_dev_handle* dev, int interface);
int usb_control_msg(usb_dev_handle* dev, int requesttype, int request, int value, int index, char* bytes, int size,
                    int timeout);
int usb_bulk_write(usb_dev_handle* dev, int ep, const char* bytes, int size, int timeout);
int usb_bulk_read(usb_dev_handle* dev, int ep, char* bytes, int size, int timeout);

}  // namespace vnt
