/*
 * Keeps at most one dlopen'd libusb-0.1 library and its resolved function table in file-scope
 * state. usb_init picks the file: the environment variable, then the front end's setting, then the
 * default. It rebinds only when that file changed, then resolves the functions and calls the
 * library's own init. Each forwarding function checks its pointer and returns -19 or null when it
 * is absent, so a missing library looks like a missing device to callers. Only the path setting
 * has its own lock; everything else relies on the caller holding the link lock.
 */
#include "link/usb_binding.h"

#include <dlfcn.h>
#include <usb.h>

#include <cstdlib>
#include <mutex>
#include <utility>

#include "link/port_path.h"
#include "link/usb_functions.h"

namespace vnt {
namespace {

// Result of a forwarding function whose target is missing: libusb-0.1
// reports errors as negative errno values, this one is -ENODEV.
constexpr int unbound_result = -19;

// `path` records which file `handle` came from, so usb_init can tell when the chosen file has
// changed.
struct bound_library {
    void* handle = nullptr;
    std::string path;
    usb_functions fn;
};

bound_library library;
// The loader's message for the last library that could not be loaded.
std::string bind_error;

// The setting is written by a front end's thread and read by whoever
// connects, so it has a lock of its own.
std::mutex setting_mutex;
std::string setting_path;

void unbind()
{
    if (library.handle != nullptr) {
        dlclose(library.handle);
    }
    // Resetting the whole struct also nulls every function pointer, so the forwarders stop calling
    // into the closed library.
    library = bound_library{};
}

}  // namespace

void set_usb_library_path(std::string path)
{
    std::lock_guard lock(setting_mutex);
    setting_path = std::move(path);
}

std::string usb_library_path()
{
    // The environment wins over any setting, but an empty value counts as unset.
    if (const char* env = std::getenv(usb_library_env); env != nullptr && *env != '\0') {
        return env;
    }
    std::lock_guard lock(setting_mutex);
    return setting_path.empty() ? std::string(default_usb_library) : setting_path;
}

bool usb_library_bound() { return library.handle != nullptr; }

std::string usb_bind_error() { return bind_error; }

std::string usb_sysfs_root()
{
    // A real libusb has no sysfs_root, and the simulator's may return null. In both cases the
    // system root is used.
    const char* root = library.fn.sysfs_root != nullptr ? library.fn.sysfs_root() : nullptr;
    return root != nullptr ? root : system_sysfs_root;
}

void usb_init()
{
    const std::string wanted = usb_library_path();
    // A different file is closed before the new one is loaded, so one reference is held at most.
    if (library.handle != nullptr && library.path != wanted) {
        unbind();
    }
    if (library.handle == nullptr) {
        library.handle = dlopen(wanted.c_str(), RTLD_NOW | RTLD_LOCAL);
        // When the load fails, the table stays all null and every forwarder returns its failure
        // value. bind_error falls back to the path when dlerror gives nothing.
        if (library.handle == nullptr) {
            const char* why = dlerror();
            bind_error = why != nullptr ? why : wanted;
            return;
        }
        bind_error.clear();
        library.path = wanted;
    }
    // Resolves again on every call, even when already bound, refilling the pointers from the same
    // handle.
    resolve_usb_functions(library.handle, library.fn);
    if (library.fn.init != nullptr) {
        library.fn.init();
    }
}

// -19 is -ENODEV, so callers see an unbound library as a missing device.
int usb_find_busses() { return library.fn.find_busses != nullptr ? library.fn.find_busses() : unbound_result; }

int usb_find_devices() { return library.fn.find_devices != nullptr ? library.fn.find_devices() : unbound_result; }

usb_bus* usb_get_busses() { return library.fn.get_busses != nullptr ? library.fn.get_busses() : nullptr; }

usb_dev_handle* usb_open(struct usb_device* dev) { return library.fn.open != nullptr ? library.fn.open(dev) : nullptr; }

int usb_close(usb_dev_handle* dev) { return library.fn.close != nullptr ? library.fn.close(dev) : unbound_result; }

int usb_set_configuration(usb_dev_handle* dev, int configuration)
{
    return library.fn.set_configuration != nullptr ? library.fn.set_configuration(dev, configuration) : unbound_result;
}

int usb_claim_interface(usb_dev_handle* dev, int interface)
{
    return library.fn.claim_interface != nullptr ? library.fn.claim_interface(dev, interface) : unbound_result;
}

int usb_control_msg(usb_dev_handle* dev, int requesttype, int request, int value, int index, char* bytes, int size,
                    int timeout)
{
    return library.fn.control_msg != nullptr
               ? library.fn.control_msg(dev, requesttype, request, value, index, bytes, size, timeout)
               : unbound_result;
}

int usb_bulk_write(usb_dev_handle* dev, int ep, const char* bytes, int size, int timeout)
{
    return library.fn.bulk_write != nullptr ? library.fn.bulk_write(dev, ep, bytes, size, timeout) : unbound_result;
}

int usb_bulk_read(usb_dev_handle* dev, int ep, char* bytes, int size, int timeout)
{
    return library.fn.bulk_read != nullptr ? library.fn.bulk_read(dev, ep, bytes, size, timeout) : unbound_result;
}

}  // namespace vnt
