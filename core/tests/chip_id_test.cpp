#include "core/chip_id.h"

#include <gtest/gtest.h>

#include "core/wusb.h"

namespace vnt {
namespace {

TEST(ChipId, TwoByteNandIdsIgnoreTheThirdByteTheChipAnswers)
{
    struct id_case {
        std::uint8_t type;
        std::uint32_t database_id, read_id;
        bool matches;
    };
    const id_case cases[] = {
        {chip_spi_nor, 0xEF4017, 0xEF4017, true},
        {chip_spi_nor, 0xEF4017, 0xEF4018, false},
        {chip_spi_nand, 0xC8F100, 0xC8F100, true},
        {chip_spi_nand, 0xC8F100, 0xC8F17F, true},   // filler or a device byte the sources did not give
        {chip_spi_nand, 0xC8F100, 0xC8F200, false},  // another device
        {chip_spi_nand, 0xEFAA21, 0xEFAA22, false},  // full three-byte ID
        {chip_spi_nor, 0x1F4400, 0x1F4401, false},   // NOR IDs whose third byte really is 0
        {chip_spi_nand, 0x000000, 0x000012, false},  // no ID known yet
    };
    for (const auto& c : cases)
        EXPECT_EQ(chip_id_matches(c.type, c.database_id, c.read_id), c.matches)
            << int(c.type) << " " << std::hex << c.database_id << " " << c.read_id;
}

}  // namespace
}  // namespace vnt
