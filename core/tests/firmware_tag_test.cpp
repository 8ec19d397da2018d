/*
 * A firmware tag of name and three-part version survives a write and read. Reading fails after the
 * image's first byte changes or on a 10-byte span, and a 20-character name is refused on write.
 */
#include "core/firmware_tag.h"

#include <gtest/gtest.h>

namespace vnt {
namespace {

TEST(FirmwareTag, RoundTripsAndRejectsForeignImages)
{
    std::array<std::uint8_t, 64> image{};
    ASSERT_TRUE(write_firmware_tag(image, {"SPI_NOR.app", {1, 2, 4}}));
    const auto tag = read_firmware_tag(image);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->name, "SPI_NOR.app");
    EXPECT_EQ(tag->version, (std::array<std::uint8_t, 3>{1, 2, 4}));

    image[0] = 'X';
    EXPECT_FALSE(read_firmware_tag(image));
    EXPECT_FALSE(write_firmware_tag(image, {std::string(20, 'n'), {}}));
    EXPECT_FALSE(read_firmware_tag(std::span(image).first(10)));
}

}  // namespace
}  // namespace vnt
