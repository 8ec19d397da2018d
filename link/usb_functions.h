// The libusb-0.1 functions the program uses, resolved by name from a
// library bound at run time.
#pragma once

#include <dlfcn.h>
#include <usb.h>

namespace vnt {

struct usb_functions {
    decltype(&::usb_init) init = nullptr;
    decltype(&::usb_find_busses) find_busses = nullptr;
    decltype(&::usb_find_devices) find_devices = nullptr;
    decltype(&::usb_get_busses) get_busses = nullptr;
    decltype(&::usb_open) open = nullptr;
    decltype(&::usb_close) close = nullptr;
    decltype(&::usb_set_configuration) set_configuration = nullptr;
    decltype(&::usb_claim_interface) claim_interface = nullptr;
    decltype(&::usb_control_msg) control_msg = nullptr;
    decltype(&::usb_bulk_write) bulk_write = nullptr;
    decltype(&::usb_bulk_read) bulk_read = nullptr;
    // Not part of libusb: a library that simulates a bus names the folder
    // that stands for its sysfs.
    const char* (*sysfs_root)() = nullptr;
};

namespace usb_functions_detail {
template <typename Fn>
bool resolve(void* library, Fn& target, const char* name)
{
    target = reinterpret_cast<Fn>(dlsym(library, name));
    return target != nullptr;
}
}  // namespace usb_functions_detail

// Resolves every function from `library`; a missing one stays null. True
// when all were found.
inline bool resolve_usb_functions(void* library, usb_functions& fn)
{
    using usb_functions_detail::resolve;
    // Resolve every name even after a miss, so that the functions present stay usable.
    bool all = resolve(library, fn.init, "usb_init");
    all &= resolve(library, fn.find_busses, "usb_find_busses");
    all &= resolve(library, fn.find_devices, "usb_find_devices");
    all &= resolve(library, fn.get_busses, "usb_get_busses");
    all &= resolve(library, fn.open, "usb_open");
    all &= resolve(library, fn.close, "usb_close");
    all &= resolve(library, fn.set_configuration, "usb_set_configuration");
    all &= resolve(library, fn.claim_interface, "usb_claim_interface");
    all &= resolve(library, fn.control_msg, "usb_control_msg");
    all &= resolve(library, fn.bulk_write, "usb_bulk_write");
    all &= resolve(library, fn.bulk_read, "usb_bulk_read");
    resolve(library, fn.sysfs_root, "vnt561sim_sysfs_root");
    return all;
}

}  // namespace vnt
