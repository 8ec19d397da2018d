/*
 * Gives tests typed access to the scripted libusb library that `fake_usb` loads with dlopen. Each
 * method looks up one exported C function by name and calls it, so the script (devices, open and
 * setup results, queued reads and write results) and the record of transfers live inside that
 * library. Construction loads the library, resets its state and names its path as the link's
 * library. `transfers()` copies the record out entry by entry, and `summary()` formats it
 * compactly.
 */
#include "fake_usb.h"

#include <dlfcn.h>

#include <cstdio>
#include <stdexcept>

#include "link/transport.h"
#include "link/usb_binding.h"

namespace vnt::test {
namespace {

// The lookup runs on every call, with nothing cached. A missing entry point throws with its name,
// so the test fails instead of calling through a null pointer.
template <typename Fn>
Fn symbol(void* handle, const char* name)
{
    auto* fn = reinterpret_cast<Fn>(dlsym(handle, name));
    if (fn == nullptr) {
        throw std::runtime_error(std::string("stand-in lacks ") + name);
    }
    return fn;
}

}  // namespace

std::vector<std::uint8_t> reply_bytes(const std::string& text)
{
    // The zero fill supplies the terminating zero. For example, "Pass " fills bytes 0 to 4, and
    // bytes 5 to 63 stay zero.
    std::vector<std::uint8_t> bytes(64, 0);
    std::copy(text.begin(), text.end(), bytes.begin());
    return bytes;
}

const char* fake_usb::path() { return FAKE_LIBUSB_PATH; }

// RTLD_LOCAL keeps the library's symbols out of the global namespace, so they are reachable only
// through `handle_`. If loading fails, the dlerror text becomes the exception message.
fake_usb::fake_usb() : handle_(dlopen(path(), RTLD_NOW | RTLD_LOCAL))
{
    if (handle_ == nullptr) {
        throw std::runtime_error(dlerror());
    }
    // A second dlopen of an already loaded library shares its state, so the reset clears devices
    // and scripts left by an earlier test in the process.
    reset();
    set_usb_library_path(path());
}

fake_usb::~fake_usb() { unload(); }

// Nulling the handle makes a second call harmless, which matters because the destructor calls this
// again.
void fake_usb::unload()
{
    if (handle_ != nullptr) {
        dlclose(handle_);
        handle_ = nullptr;
    }
}

void fake_usb::reset() { symbol<void (*)()>(handle_, "fake_usb_reset")(); }

void fake_usb::add_device(int bus, int vendor, int product)
{
    symbol<void (*)(int, int, int)>(handle_, "fake_usb_add_device")(bus, vendor, product);
}

void fake_usb::add_programmer(int bus) { add_device(bus, programmer_vendor_id, programmer_product_id); }

// The C entry point takes an int, so the flag is passed as 1 or 0.
void fake_usb::fail_open(bool fail) { symbol<void (*)(int)>(handle_, "fake_usb_fail_open")(fail ? 1 : 0); }

void fake_usb::set_setup_results(int configuration, int claim)
{
    symbol<void (*)(int, int)>(handle_, "fake_usb_set_setup_results")(configuration, claim);
}

int fake_usb::open_handles() { return symbol<int (*)()>(handle_, "fake_usb_open_handles")(); }

int fake_usb::opened_index() { return symbol<int (*)()>(handle_, "fake_usb_opened_index")(); }

// The count may differ from the data size. This lets a test deliver a short count such as 63 for a
// 64-byte reply, or a negative error code.
void fake_usb::queue_read(const std::vector<std::uint8_t>& bytes, int count)
{
    symbol<void (*)(const unsigned char*, int, int)>(handle_, "fake_usb_queue_read")(
        bytes.data(), static_cast<int>(bytes.size()), count);
}

void fake_usb::queue_read(const std::vector<std::uint8_t>& bytes) { queue_read(bytes, static_cast<int>(bytes.size())); }

void fake_usb::queue_pass() { queue_read(reply_bytes("Pass ")); }

void fake_usb::queue_refusal() { queue_read(reply_bytes("Fail!")); }

// No data is delivered, only the result. For example, -ENODEV or a byte count of 100.
void fake_usb::queue_read_count(int count) { queue_read({}, count); }

void fake_usb::queue_write_result(int result) { symbol<void (*)(int)>(handle_, "fake_usb_queue_write_result")(result); }

void fake_usb::clear_record() { symbol<void (*)()>(handle_, "fake_usb_clear_record")(); }

std::vector<recorded_transfer> fake_usb::transfers()
{
    const auto count = symbol<int (*)()>(handle_, "fake_usb_transfer_count")();
    const auto get = symbol<int (*)(int, int*, int*, int*, int*, unsigned char*, int)>(handle_, "fake_usb_transfer");
    std::vector<recorded_transfer> out;
    // Each entry is copied into this scratch buffer. The library then returns how many bytes it
    // wrote, and that count `n` decides how much of the buffer is kept.
    std::vector<std::uint8_t> buffer(65536);
    for (int i = 0; i < count; ++i) {
        int kind = 0;
        recorded_transfer t{};
        const int n = get(i, &kind, &t.endpoint, &t.size, &t.timeout, buffer.data(), static_cast<int>(buffer.size()));
        // The kind arrives as an int and is narrowed to its character: 'W', 'R' or 'C'.
        t.kind = static_cast<char>(kind);
        t.bytes.assign(buffer.begin(), buffer.begin() + n);
        out.push_back(std::move(t));
    }
    return out;
}

std::string fake_usb::summary()
{
    std::string out;
    for (const recorded_transfer& t : transfers()) {
        char item[48];
        // Entries are separated by one space, with none before the first. The endpoint is printed
        // as two upper-case hex digits, and size and timeout in decimal. A 64-byte write to
        // endpoint 1 with timeout 100 gives "W01:64/100".
        std::snprintf(item, sizeof item, "%s%c%02X:%d/%d", out.empty() ? "" : " ", t.kind, t.endpoint, t.size,
                      t.timeout);
        out += item;
    }
    return out;
}

}  // namespace vnt::test
