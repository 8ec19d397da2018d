// The shared library as a host binds it: dlopen, libusb-0.1 calls, control API.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <usb.h>

#include "sim/sim_control.h"

namespace {

class Library : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than
        // in a later test. RTLD_LOCAL keeps the library's symbols out of the global scope, so each
        // lookup goes through dlsym on this handle only.
        handle = dlopen(VNT561SIM_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
    }
    static void TearDownTestSuite() { dlclose(handle); }

    template <typename F>
    static F* fn(const char* name)
    {
        // A name the library does not export gives nullptr. The export test compares that pointer
        // directly. Every other caller invokes it unchecked, so the name and the signature given
        // as F must match the export.
        return reinterpret_cast<F*>(dlsym(handle, name));
    }

    // Each test starts from reset simulator state, so plug state and open handles cannot carry
    // over from an earlier test. A reset returns 0 on success.
    void SetUp() override { ASSERT_EQ(fn<int()>("vnt561sim_reset")(), 0); }

    // Follows the libusb-0.1 discovery order: usb_init, bus scan, device scan, then a walk of the
    // linked bus and device lists. It returns the first device with the matching vendor and
    // product pair, or nullptr when none is plugged.
    struct usb_device* find_programmer()
    {
        fn<void()>("usb_init")();
        fn<int()>("usb_find_busses")();
        fn<int()>("usb_find_devices")();
        // The lists are rebuilt on every call, which lets the unplug test see the device vanish
        // from a fresh scan.
        for (usb_bus* bus = fn<usb_bus*()>("usb_get_busses")(); bus != nullptr; bus = bus->next)
            for (struct usb_device* dev = bus->devices; dev != nullptr; dev = dev->next)
                if (dev->descriptor.idVendor == 0x0483 && dev->descriptor.idProduct == 0x1698)
                    return dev;
        return nullptr;
    }

    // An inline static member needs no out-of-class definition. The one handle is shared by every
    // test in the suite.
    static inline void* handle = nullptr;
};

TEST_F(Library, ExportsOnlyTheUsbAndControlFunctions)
{
    EXPECT_NE(fn<void>("usb_bulk_read"), nullptr);
    EXPECT_NE(fn<void>("vnt561sim_configure"), nullptr);
    EXPECT_EQ(fn<void>("_ZN3vnt4wusbE"), nullptr);  // the project's globals stay private
    EXPECT_EQ(fn<void>("_ZN3vnt8UserBuffE"), nullptr);
}

TEST_F(Library, ProgrammerOnTheBusWhilePlugged)
{
    const auto configure = fn<int(const char*, const char*)>("vnt561sim_configure");
    struct usb_device* dev = find_programmer();
    ASSERT_NE(dev, nullptr);
    usb_dev_handle* h = fn<usb_dev_handle*(struct usb_device*)>("usb_open")(dev);
    ASSERT_NE(h, nullptr);
    // Counts handles opened through usb_open. It is 1 here and drops back to 0 once usb_close at
    // the end of the test succeeds.
    EXPECT_EQ(fn<int()>("vnt561sim_open_handles")(), 1);
    EXPECT_EQ(fn<int(usb_dev_handle*, int)>("usb_set_configuration")(h, 1), 0);
    EXPECT_EQ(fn<int(usb_dev_handle*, int)>("usb_claim_interface")(h, 0), 0);

    // The header is 64 bytes starting "Statu", with the rest zero, and goes to OUT endpoint 1. The
    // reply buffer holds 65 bytes but only 64 arrive, so reply[64] stays zero and the reply reads
    // as a C string.
    char header[64] = {'S', 't', 'a', 't', 'u'};
    char reply[65] = {};
    EXPECT_EQ(fn<int(usb_dev_handle*, int, const char*, int, int)>("usb_bulk_write")(h, 1, header, 64, 100), 64);
    EXPECT_EQ(fn<int(usb_dev_handle*, int, char*, int, int)>("usb_bulk_read")(h, 0x81, reply, 65, 1000), 64);
    EXPECT_STREQ(reply, "Pass ");

    // After unplugging, a scan no longer finds the programmer and a write on the old handle
    // returns a negative code. Closing that handle still succeeds and releases it from the count.
    EXPECT_EQ(configure("plugged", "0"), 0);
    EXPECT_EQ(find_programmer(), nullptr);
    EXPECT_LT(fn<int(usb_dev_handle*, int, const char*, int, int)>("usb_bulk_write")(h, 1, header, 64, 100), 0);
    EXPECT_EQ(fn<int(usb_dev_handle*)>("usb_close")(h), 0);
    EXPECT_EQ(fn<int()>("vnt561sim_open_handles")(), 0);
    EXPECT_EQ(configure("plugged", "1"), 0);
    EXPECT_NE(find_programmer(), nullptr);
}

// Known keys (chip, timing, version, faults) accept well-formed values and return 0. An unknown
// key, a malformed value and a null key each return nonzero.
TEST_F(Library, ConfigureRejectsUnknownKeysAndBadValues)
{
    const auto configure = fn<int(const char*, const char*)>("vnt561sim_configure");
    EXPECT_EQ(configure("chip", "nand:size=128M,id=EFAA21"), 0);
    EXPECT_EQ(configure("timing", "realistic-hs"), 0);
    EXPECT_EQ(configure("version", "N2.31"), 0);
    EXPECT_NE(configure("colour", "blue"), 0);
    EXPECT_NE(configure("chip", "nor:size=banana"), 0);
    EXPECT_NE(configure("timing", "slow"), 0);
    EXPECT_NE(configure("version", "H12"), 0);
    EXPECT_NE(configure("faults", "explode"), 0);
    EXPECT_NE(configure(nullptr, "x"), 0);
}

}  // namespace
