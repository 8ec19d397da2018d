// Comparing the ID a chip answers with the ID of its database record.
// Some SPI NAND parts are listed with only their maker and first device
// byte, the third byte of the record's ID being 0; a real chip answers a
// third byte there, which the comparison leaves out.
#pragma once

#include <cstdint>

namespace vnt {

// The record's ID is known only to its first two bytes.
bool two_byte_id(std::uint8_t chip_type, std::uint32_t database_id);

// The chip answering `read_id` is the one the record describes.
bool chip_id_matches(std::uint8_t chip_type, std::uint32_t database_id, std::uint32_t read_id);

}  // namespace vnt
