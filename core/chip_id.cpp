/*
 * Decides whether the ID a chip answers belongs to its database record: an exact match, or for
 * two-byte SPI NAND records a match on the upper bytes only.
 */
#include "core/chip_id.h"

#include "core/wusb.h"

namespace vnt {

bool two_byte_id(std::uint8_t chip_type, std::uint32_t database_id)
{
    return chip_type == chip_spi_nand && (database_id & 0xFF) == 0 && (database_id >> 8) != 0;
}

bool chip_id_matches(std::uint8_t chip_type, std::uint32_t database_id, std::uint32_t read_id)
{
    if (read_id == database_id)
        return true;
    return two_byte_id(chip_type, database_id) && (read_id >> 8) == (database_id >> 8);
}

}  // namespace vnt
