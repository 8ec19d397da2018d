/*
 * Exercises changing the chip through shared global state. start_up, choose_device, keep_device
 * and open_project_file all act on the job record wusb, the device record devi, the buffer
 * UserBuff with its origin, and the flag Usb_devChangeDownLoadFalg. Every test begins on a copied
 * data tree where start_up has already applied the remembered chip, so each later call replaces a
 * working job. The tests check how the buffer is blanked, what view the front end receives, and
 * that a failed or cancelled change leaves the job describing the old chip.
 */
#include "app/device_change.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/data_file_fields.h"
#include "app/image_origin.h"
#include "app_fixture.h"
#include "core/byte_text.h"
#include "core/database.h"
#include "core/device_text.h"
#include "core/globals.h"
#include "engine/engine_state.h"
#include "files/project_file.h"

namespace vnt::app::test {
namespace {

// The buffer is blanked in blocks of this size. A smaller chip gets its whole first block set to
// 0xFF and nothing past it.
constexpr std::size_t transfer_block = 32768;

// Checks the half-open range [from, to) of the global buffer; callers keep both ends within
// UserBuff.
bool all_ff(std::size_t from, std::size_t to)
{
    return std::all_of(UserBuff.begin() + static_cast<std::ptrdiff_t>(from),
                       UserBuff.begin() + static_cast<std::ptrdiff_t>(to), [](std::uint8_t b) { return b == 0xFF; });
}

std::string job_device_name() { return field_text(wusb.device_name()); }

class DeviceChange : public data_tree_test {
protected:
    // A chip must already be applied so that each test changes a live job rather than building the
    // first one.
    void SetUp() override
    {
        data_tree_test::SetUp();
        const auto start = start_up();
        ASSERT_TRUE(start.device.applied);
    }
};

TEST_F(DeviceChange, StartUpPreparesTheRememberedChip)
{
    // An unusual clock value, to show that start_up puts it back to spi_clock_normal.
    wusb.set_spi_clock(0x1234);
    const auto start = start_up();
    ASSERT_TRUE(start.database_loaded);
    const device_view& view = start.device;
    ASSERT_TRUE(view.applied);
    EXPECT_EQ(job_device_name(), "W25Q64JV [SOP8]");
    EXPECT_EQ(view.panel.manufacturer, "Winbond");
    EXPECT_EQ(view.panel.type_name, "W25Q64JV");
    EXPECT_EQ(view.panel.package, "SOP8");
    EXPECT_EQ(view.panel.work_volt, "3.3V");
    EXPECT_EQ(view.log.front().text, "Manufacturer: Winbond");
    // The configuration file names the quad-enable bit.
    EXPECT_EQ(view.spi_io_items, (std::vector<std::string_view>{"X1: Standard SPI", "X2: Dual SPI", "X4: Quad SPI"}));
    EXPECT_EQ(view.area.flash_text, "A: Flash(64 Mbit)");
    EXPECT_EQ(view.area.security_size_text, "(3x256 Bytes)");
    ASSERT_TRUE(view.availability);
    EXPECT_TRUE(view.availability->item(auto_item::security_register).checked);
    EXPECT_EQ(wusb.spi_clock(), spi_clock_normal);
    // The checksum is the byte sum of the blank 8 MiB chip: 0xFF × 8,388,608 = 2,139,095,040,
    // which still fits in 32 bits.
    EXPECT_EQ(wusb.flash_sum(), 0xFFu * (8u << 20));
    EXPECT_EQ(FuncEnable, 0);
}

TEST_F(DeviceChange, SmallChipsGetABlankBufferToTheEndOfTheirLastTransferBlock)
{
    // Two blocks of 0x5A show exactly where the blanking stops.
    std::fill_n(UserBuff.begin(), 2 * transfer_block, std::uint8_t{0x5A});
    const auto view = choose_device(device("24C02"));
    ASSERT_TRUE(view.applied);
    EXPECT_TRUE(all_ff(0, transfer_block));
    EXPECT_EQ(UserBuff[transfer_block], 0x5A);  // nothing beyond
    // An applied change sets this flag to 1; the failed change further down leaves it at 0.
    EXPECT_EQ(Usb_devChangeDownLoadFalg, 1u);
    EXPECT_TRUE(view.i2c_layout);
    EXPECT_FALSE(view.spi_io_items);
}

TEST_F(DeviceChange, SecurityRegistersKeepTheirContentsUnlessTheClearOptionIsOn)
{
    // The W25Q64JV main array is 8 MiB. Its three 256-byte security registers, 768 bytes in all,
    // follow it in the buffer.
    constexpr std::size_t chip = 8u << 20;
    for (const std::uint8_t clear : {std::uint8_t{0}, std::uint8_t{1}}) {
        fhead.set_clear_buff(clear);
        std::fill_n(UserBuff.begin() + chip, 768, std::uint8_t{0x5A});
        ASSERT_TRUE(choose_device(device("W25Q64JV")).applied);
        // With clear_buff at 0 the register bytes keep their 0x5A; at 1 they become 0xFF. The main
        // array is blanked either way.
        EXPECT_EQ(all_ff(chip, chip + 768), clear == 1) << int{clear};
        EXPECT_TRUE(all_ff(0, chip));
    }
}

TEST_F(DeviceChange, MissingConfigurationFileStopsWithThePreviousJob)
{
    std::filesystem::remove(app_dir() / "Config" / "W25N.cfg");
    Usb_devChangeDownLoadFalg = 0;
    // A loaded file gives the data-file and checksum fields something to compare after the failed
    // change.
    note_file_loaded("/images/boot.bin", "0x00A1B2C3");
    const data_file_fields loaded = data_file_shown(buffer_origin(), false);
    const auto view = choose_device(device("W25N01GV"));
    EXPECT_FALSE(view.applied);
    EXPECT_EQ(data_file_shown(buffer_origin(), false), loaded) << "the data-file and checksum fields stay";
    ASSERT_EQ(view.log.size(), 1u);
    EXPECT_EQ(view.log[0].text, "Config file load error,Please download and install again !");
    EXPECT_EQ(view.failed_file, app_dir() / "Config" / "W25N.cfg");
    // The records moved to the new chip, the job still describes the old one.
    EXPECT_EQ(ret_Type_name(devi), "W25N01GV");
    EXPECT_EQ(job_device_name(), "W25Q64JV [SOP8]");
    EXPECT_EQ(Usb_devChangeDownLoadFalg, 0u);

    // At the next start that chip's missing file stops the start-up, naming it.
    ASSERT_EQ(SaveDeviceFile(), 0u);
    const auto start = start_up();
    EXPECT_TRUE(start.database_loaded);
    EXPECT_FALSE(start.device.applied);
    EXPECT_EQ(start.device.failed_file, app_dir() / "Config" / "W25N.cfg");
    // Another chip can still be chosen.
    EXPECT_TRUE(choose_device(device("W25Q64JV")).applied);
}

TEST_F(DeviceChange, CancelledSelectionKeepsTheChipAndTheImage)
{
    std::fill_n(UserBuff.begin(), 1000, std::uint8_t{0});
    // The buffer is marked as read from the chip, so the test can see that keep_device leaves the
    // origin alone.
    note_chip_read();
    const image_origin read = buffer_origin();
    wusb.auto_steps()[step_blank] = 1;  // the operator's choice stays
    Usb_devChangeDownLoadFalg = 0;
    // Cancelling still counts as applied and still sets the download flag. It returns no
    // availability, though, so nothing recomputes the operator's ticks.
    const auto view = keep_device();
    EXPECT_TRUE(view.applied);
    EXPECT_FALSE(view.availability);
    EXPECT_EQ(wusb.auto_steps()[step_blank], 1);
    EXPECT_EQ(std::count(UserBuff.begin(), UserBuff.begin() + 1000, std::uint8_t{0}), 1000)
        << "an unsaved read survives";
    EXPECT_EQ(buffer_origin(), read);
    EXPECT_EQ(Usb_devChangeDownLoadFalg, 1u);
    EXPECT_EQ(job_device_name(), "W25Q64JV [SOP8]");

    // Confirming a chip blanks the buffer: it holds nothing any more.
    ASSERT_TRUE(choose_device(device("W25Q64JV")).applied);
    EXPECT_TRUE(all_ff(0, 1000));
    EXPECT_FALSE(buffer_origin().holds_data());
}

TEST_F(DeviceChange, ProjectBringsItsChipImageAndItems)
{
    // The project is saved with MX25L12835F, blank check ticked and byte 10 set to 0x42. Switching
    // to 24C02 then blanks the buffer, so reopening the project must bring back each of these.
    ASSERT_TRUE(choose_device(device("MX25L12835F")).applied);
    wusb.auto_steps()[step_blank] = 1;
    UserBuff[10] = 0x42;
    ASSERT_EQ(save_project(file("job.V5P")).front().colour, log_colour::ok);

    ASSERT_TRUE(choose_device(device("24C02")).applied);
    const auto project = open_project_file(file("job.V5P"));
    ASSERT_TRUE(project.loaded);
    ASSERT_TRUE(project.device.applied);
    EXPECT_EQ(ret_Type_name(devi), "MX25L12835F");
    EXPECT_EQ(UserBuff[10], 0x42);
    ASSERT_TRUE(project.device.availability);
    EXPECT_TRUE(project.device.availability->item(auto_item::blank).checked);
    EXPECT_EQ(wusb.auto_steps()[step_blank], 1);
    EXPECT_EQ(project.device.panel.type_name, "MX25L12835F");
    EXPECT_EQ(project.device.log.front().text, "Manufacturer: Macronix");
    EXPECT_EQ(buffer_origin().source, image_source::file) << "the image came from the project";
    EXPECT_EQ(buffer_origin().file, file("job.V5P").string());
    EXPECT_FALSE(buffer_origin().file_sum_text.empty());

    // A project that cannot be opened logs a failure and leaves the buffer's origin as the last
    // good project set it.
    const auto broken = open_project_file(file("missing.V5P"));
    EXPECT_FALSE(broken.loaded);
    EXPECT_EQ(broken.device.log.back().text, "loadFile = fail !");
    EXPECT_EQ(buffer_origin().file, file("job.V5P").string()) << "nothing changed";
}

}  // namespace
}  // namespace vnt::app::test
