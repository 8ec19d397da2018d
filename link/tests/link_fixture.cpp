/*
 * Shared helpers and fixture steps for the link tests. SetUp removes any library override from the
 * environment, records pauses instead of sleeping, adds one programmer and connects. It then
 * clears the record so connection traffic never shows in `transfers()`, loads the job block and
 * fills `outBuff32k` with 0x01. TearDown closes the link and puts the pause hook and library path
 * back.
 */
#include "link_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "core/globals.h"
#include "link/cusb.h"
#include "link/transport.h"
#include "link/usb_binding.h"

namespace vnt::test {

std::string hex(const std::uint8_t* bytes, std::size_t count)
{
    std::string out;
    char digits[3];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
        out += digits;
    }
    return out;
}

void load_standard_job()
{
    wusb.clear();
    wusb.set_start_addr(0x100);
    wusb.set_prog_len(0x20000);
    wusb.set_chip_size(0x400000);
    wusb.cfg_bytes()[0] = 0x11;
    wusb.cfg_bytes()[1] = 0x22;
    wusb.cfg_bytes()[2] = 0x33;
}

void fake_link_test::SetUp()
{
    unsetenv(usb_library_env);
    set_link_pause([this](std::chrono::milliseconds d) { pauses.push_back(d); });
    fake.add_programmer();
    ASSERT_TRUE(cusb.Connent());
    fake.clear_record();
    load_standard_job();
    outBuff32k.fill(0x01);
}

void fake_link_test::TearDown()
{
    cusb.Close();
    set_link_pause({});
    set_usb_library_path("");
}

}  // namespace vnt::test
