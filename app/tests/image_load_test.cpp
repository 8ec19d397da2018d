/*
 * Checks how load_image_file handles the W25Q64JV security registers, whose 768 bytes follow the 8
 * MiB main array in the image. A loaded file that does not reach the end of the registers switches
 * them off in the job, clearing secreg_on, area_secreg and secreg_sum, and logs a warning. A
 * refused file leaves the job untouched, and a covering file keeps the registers and sums them.
 * choose_auto_items either accepts a choice and returns nothing, or names an item the chip lacks
 * and changes nothing.
 */
#include "app/image_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "app/auto_items.h"
#include "app/device_change.h"
#include "app_fixture.h"
#include "core/globals.h"

namespace vnt::app::test {
namespace {

constexpr std::size_t chip = 8u << 20;  // W25Q64JV
constexpr std::size_t secreg = 768;

class ImageLoad : public data_tree_test {
protected:
    void SetUp() override
    {
        data_tree_test::SetUp();
        ASSERT_TRUE(start_up().device.applied);
        ASSERT_EQ(wusb.secreg_on(), 1);
    }

    // Writes length bytes of 0x11 as a raw binary image and loads it with the bin filter.
    image_view load(std::size_t length)
    {
        std::ofstream(file("image.bin"), std::ios::binary)
            .write(std::vector<char>(length, 0x11).data(), static_cast<std::streamsize>(length));
        return load_image_file(file("image.bin"), filter_bin);
    }
};

constexpr std::string_view left_out_en =
    "The file does not cover the security registers: they are left out of the job !";

TEST_F(ImageLoad, AFileEndingBeforeTheSecurityRegistersLeavesThemOut)
{
    // The lengths are 100 bytes, exactly the main array, and one byte short of the registers' end;
    // each of them leaves the registers out.
    for (const std::size_t length : {std::size_t{100}, chip, chip + secreg - 1}) {
        // start_up runs again each round because the previous load switched the registers off.
        ASSERT_TRUE(start_up().device.applied);
        const auto view = load(length);
        ASSERT_TRUE(view.file.loaded);
        EXPECT_TRUE(view.security_switched_off) << length;
        EXPECT_EQ(wusb.secreg_on(), 0);
        EXPECT_EQ(wusb.area_secreg(), 0);
        EXPECT_EQ(wusb.secreg_sum(), 0u);
        EXPECT_EQ(view.file.log.back(), (log_line{log_colour::warning, std::string(left_out_en)}));
    }
}

TEST_F(ImageLoad, ARefusedFileLeavesTheRegistersInTheJob)
{
    const std::vector<std::uint8_t> job(wusb.bytes().begin(), wusb.bytes().end());
    // This two-record HEX file is expected to be refused.
    std::ofstream(file("short.hex"), std::ios::binary) << ":0100000011EE\r\n:0100010022DD\r\n";
    const auto view = load_image_file(file("short.hex"), filter_hex);
    EXPECT_FALSE(view.file.loaded);
    EXPECT_FALSE(view.security_switched_off);
    // The whole job stays byte-for-byte as it was before the load.
    EXPECT_TRUE(std::ranges::equal(wusb.bytes(), job));
}

TEST_F(ImageLoad, AFileCoveringTheRegistersKeepsThem)
{
    const auto view = load(chip + secreg);
    EXPECT_FALSE(view.security_switched_off);
    EXPECT_EQ(wusb.secreg_on(), 1);
    EXPECT_EQ(wusb.area_secreg(), 1);
    // The register sum covers only the 768 register bytes: 0x11 × 768 = 13,056.
    EXPECT_EQ(wusb.secreg_sum(), 0x11u * secreg);
}

TEST_F(ImageLoad, TheOperatorCanTakeTheRegistersBackAndTheLineHasAChineseForm)
{
    // Job language 1 gives the Chinese form of the warning.
    set_job_language(1);
    const auto view = load(chip);
    EXPECT_EQ(view.file.log.back().text, "文件未覆盖安全寄存器区域：安全寄存器不参与本次烧录!");

    // Ticking the security registers again through choose_auto_items sets secreg_on and
    // area_secreg back to 1. Register writing sets area_cfg. The Auto steps become program
    // (position 2) and register writing (position 4) only.
    item_choice chosen{};
    chosen[static_cast<std::size_t>(auto_item::program)] = true;
    chosen[static_cast<std::size_t>(auto_item::write_config)] = true;
    chosen[static_cast<std::size_t>(auto_item::security_register)] = true;
    EXPECT_FALSE(choose_auto_items(wusb, devi, chosen));
    EXPECT_EQ(wusb.secreg_on(), 1);
    EXPECT_EQ(wusb.area_secreg(), 1);
    EXPECT_EQ(wusb.area_cfg(), 1);
    EXPECT_EQ(std::vector(wusb.auto_steps().begin(), wusb.auto_steps().end()),
              (std::vector<std::uint8_t>{0, 0, 1, 0, 1}));
}

TEST_F(ImageLoad, ItemsTheChipLacksAreRefusedWithoutAChange)
{
    ASSERT_TRUE(choose_device(device("24C02")).applied);
    const wusb_def before = wusb;
    item_choice chosen{};
    chosen[static_cast<std::size_t>(auto_item::program)] = true;
    chosen[static_cast<std::size_t>(auto_item::blank)] = true;
    // The 24C02 has no blank check, so the choice is refused, blank is named, and the job is left
    // as it was.
    EXPECT_EQ(choose_auto_items(wusb, devi, chosen), auto_item::blank);
    EXPECT_TRUE(std::ranges::equal(wusb.bytes(), before.bytes()));
    // Nor is a file shorter than a chip without registers a reason for a line.
    EXPECT_FALSE(load(100).security_switched_off);
}

}  // namespace
}  // namespace vnt::app::test
