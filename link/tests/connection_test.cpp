// Binding the library, finding and opening the programmer, closing.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/globals.h"
#include "fake_usb.h"
#include "link/cusb.h"
#include "link/transport.h"
#include "link/usb_binding.h"

namespace vnt::test {
namespace {

// Each test starts and ends with the environment variable unset, the link closed and the
// configured path cleared, so no test inherits a binding or handle.
class connection : public ::testing::Test {
protected:
    void SetUp() override { unsetenv(usb_library_env); }
    void TearDown() override
    {
        cusb.Close();
        unsetenv(usb_library_env);
        set_usb_library_path("");
    }
};

TEST_F(connection, library_path_comes_from_environment_then_setting_then_default)
{
    // With neither source set, the default name is used. An environment value wins over the
    // setting, and an empty environment value falls back to the setting.
    EXPECT_EQ(usb_library_path(), "libusb-0.1.so.4");
    set_usb_library_path("/opt/a.so");
    EXPECT_EQ(usb_library_path(), "/opt/a.so");
    setenv(usb_library_env, "/opt/b.so", 1);
    EXPECT_EQ(usb_library_path(), "/opt/b.so");
    setenv(usb_library_env, "", 1);
    EXPECT_EQ(usb_library_path(), "/opt/a.so");
}

// Missing library, or one without the libusb functions: nothing is found,
// every command fails as a transfer failure, nothing crashes.
TEST_F(connection, without_usable_library_stays_disconnected)
{
    // There are two unusable cases: a path that cannot load, and a real library, libm, that lacks
    // the libusb functions.
    for (const char* path : {"/nonexistent/libusb-none.so", "libm.so.6"}) {
        SCOPED_TRACE(path);
        set_usb_library_path(path);
        // Three attempts check that a failed binding can be retried without crashing or leaving a
        // handle.
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_FALSE(cusb.Connent());
        }
        EXPECT_EQ(dev_hand, nullptr);
        EXPECT_EQ(open_dev(), nullptr);
        // With no handle, every command returns 1, the transfer-failure code.
        EXPECT_EQ(cusb.ReadStatus(), 1u);
        EXPECT_EQ(cusb.ReadVersions(), 1u);
        EXPECT_EQ(cusb.ObjRead(0, 0x8000, 0x8000), 1u);
        // Close reports false when nothing was open.
        EXPECT_FALSE(cusb.Close());
    }
}

TEST_F(connection, connects_configures_and_closes_once)
{
    fake_usb fake;
    fake.add_programmer();
    ASSERT_TRUE(cusb.Connent());
    EXPECT_NE(dev_hand, nullptr);
    EXPECT_EQ(fake.open_handles(), 1);
    const auto t = fake.transfers();
    ASSERT_EQ(t.size(), 2u);
    // Vendor requests: device-to-host, request 14, values 2 then 1, index 0, one byte, 1000 ms.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(t[i].kind, 'C');
        EXPECT_EQ(t[i].endpoint, 0xC0);
        EXPECT_EQ(t[i].size, 1);
        EXPECT_EQ(t[i].timeout, 1000);
        EXPECT_EQ(t[i].bytes, (std::vector<std::uint8_t>{14, static_cast<std::uint8_t>(2 - i), 0}));
    }
    EXPECT_TRUE(cusb.Close());
    // A second Close finds nothing open and returns false. The handle count stays at 0.
    EXPECT_FALSE(cusb.Close());
    EXPECT_EQ(fake.open_handles(), 0);
}

TEST_F(connection, repeated_attempts_hold_one_handle_and_one_library_reference)
{
    {
        fake_usb fake;
        fake.add_programmer();
        // Twenty successful connects to the same programmer leave one open handle, so a connect
        // does not open another handle on top of an open one.
        for (int attempt = 0; attempt < 20; ++attempt) {
            ASSERT_TRUE(cusb.Connent());
        }
        EXPECT_EQ(fake.open_handles(), 1);
        // A failed open makes Connent return false and also closes the handle that was open
        // before.
        fake.fail_open(true);
        EXPECT_FALSE(cusb.Connent());
        EXPECT_EQ(fake.open_handles(), 0);
    }
    // Rebinding elsewhere lets the stand-in go: the link held it once only.
    set_usb_library_path("/nonexistent/libusb-none.so");
    EXPECT_FALSE(cusb.Connent());
    EXPECT_FALSE(usb_library_bound());
    // RTLD_NOLOAD returns null only when the library is not loaded. Once the test's fake_usb has
    // gone and the link has rebound, the fake is unloaded, so the link held one reference.
    EXPECT_EQ(dlopen(fake_usb::path(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(connection, opens_the_first_programmer_in_bus_order)
{
    fake_usb fake;
    fake.add_device(0, 0x1234, 0x5678);
    fake.add_device(1, programmer_vendor_id, programmer_product_id);  // index 1
    fake.add_device(0, programmer_vendor_id, 0x1699);
    // The fake lists bus 0's devices before bus 1's. Index 0 has another vendor and index 2
    // another product, so index 3 is the first match, ahead of index 1 on bus 1.
    fake.add_device(0, programmer_vendor_id, programmer_product_id);  // index 3, first in order
    ASSERT_TRUE(cusb.Connent());
    EXPECT_EQ(fake.opened_index(), 3);
}

TEST_F(connection, no_programmer_on_the_bus)
{
    fake_usb fake;
    fake.add_device(0, 0x1234, 0x5678);
    EXPECT_FALSE(cusb.Connent());
    EXPECT_EQ(dev_hand, nullptr);
    // -1 means the fake's open was never reached.
    EXPECT_EQ(fake.opened_index(), -1);
}

TEST_F(connection, failed_setup_closes_the_handle)
{
    fake_usb fake;
    fake.add_programmer();
    // A configuration result of -1, or a claim result of -16, makes setup fail. In both cases
    // Connent returns false and the opened handle is closed again.
    for (auto [configuration, claim] : {std::pair{-1, 0}, std::pair{0, -16}}) {
        fake.set_setup_results(configuration, claim);
        EXPECT_FALSE(cusb.Connent());
        EXPECT_EQ(dev_hand, nullptr);
        EXPECT_EQ(fake.open_handles(), 0);
    }
}

}  // namespace
}  // namespace vnt::test
