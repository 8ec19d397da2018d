/*
 * Tests that record fields are stored little-endian at fixed byte offsets, and that copying a
 * whole record keeps reserved bytes no accessor touches.
 */
#include <gtest/gtest.h>

#include "core/globals.h"

namespace vnt {
namespace {

TEST(Records, FieldsAreLittleEndianAtTheirOffsets)
{
    wusb_def block;
    block.set_chip_size(0x01020304);
    block.set_spi_clock(spi_clock_normal);
    block.set_chip_id(0xEF4017);
    // 0x01020304 at offset 64 is stored low byte first: 0x04 at 64 up to 0x01 at 67.
    EXPECT_EQ(block.data()[64], 0x04);
    EXPECT_EQ(block.data()[67], 0x01);
    EXPECT_EQ(block.data()[188], 0xA8);
    EXPECT_EQ(block.data()[189], 0x21);
    EXPECT_EQ(block.id_high(), 0x00EF);
    EXPECT_EQ(block.id_low(), 0x4017);
    EXPECT_EQ(block.u8(77), 0x00);
    EXPECT_EQ(block.u8(78), 0x17);

    device_def dev;
    dev.set_chip_id(0xC22018);
    EXPECT_EQ(dev.data()[80], 0x18);
    // A device record stores its chip ID starting at byte 80, low byte first.
    EXPECT_EQ(dev.chip_id(), 0xC22018u);
}

TEST(Records, UntouchedBytesSurviveAWholeCopy)
{
    wusb_def block;
    block.put_u8(1111, 0x5A);  // reserved byte
    wusb_def copy;
    copy.assign(block.bytes());
    EXPECT_EQ(copy.u8(1111), 0x5A);
    // Equality compares every byte, so it includes the reserved byte at 1111.
    EXPECT_EQ(copy, block);
}

}  // namespace
}  // namespace vnt
