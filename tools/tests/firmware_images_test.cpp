/*
 * Checks that build_firmware_images returns the main core first and then one application image per
 * chip family in chip_families order, each of its fixed size and carrying a firmware tag with its
 * own name and the shipped version. It also checks that two builds give identical bytes and that
 * neighbouring application images differ.
 */
#include <gtest/gtest.h>

#include "core/firmware_tag.h"
#include "tools/chip_families.h"
#include "tools/firmware_images.h"

namespace vnt {
namespace {

TEST(FirmwareImages, CoreAndOneApplicationImagePerFamilyWithTheirTags)
{
    const auto images = build_firmware_images();
    ASSERT_EQ(images.size(), 1 + chip_families.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto& image = images[i];
        SCOPED_TRACE(image.name);
        // Index 0 is the core; index i is the application of family i - 1.
        EXPECT_EQ(image.name, i == 0 ? std::string(main_core_name) : std::string(chip_families[i - 1].app_file));
        EXPECT_EQ(image.bytes.size(), i == 0 ? main_core_size : app_image_size);
        const auto tag = read_firmware_tag(image.bytes);
        ASSERT_TRUE(tag.has_value());
        EXPECT_EQ(tag->name, image.name);
        EXPECT_EQ(tag->version, shipped_firmware_version);
    }
    // The core's version digits: units, tens, hundreds from 0x1FFF4.
    const auto& core = images[0].bytes;
    // Units 0, tens 3, hundreds 1.
    EXPECT_EQ(core[0x1FFF4], 0);
    EXPECT_EQ(core[0x1FFF5], 3);
    EXPECT_EQ(core[0x1FFF6], 1);
}

TEST(FirmwareImages, AreTheSameOnEveryBuildAndDifferFromEachOther)
{
    const auto first = build_firmware_images();
    const auto second = build_firmware_images();
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i].bytes, second[i].bytes);
    // Starts at 1 so only application images are compared, each with the next one.
    for (std::size_t i = 1; i + 1 < first.size(); ++i)
        EXPECT_NE(first[i].bytes, first[i + 1].bytes);
}

}  // namespace
}  // namespace vnt
