// What the simulator needs to know about the chip in the socket. It comes
// from a device database record or from explicit parameters:
//   nor:size=8M,id=EF4017,regs=3,secreg=768
// (syntax in sim/README.md).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/db_records.h"
#include "core/write_protect.h"

namespace vnt::sim {

enum class chip_family : std::uint8_t {
    spi_nor = 1,
    spi_nand = 2,
    i2c_eeprom = 3,
    microwire_eeprom = 4,
};

// Value the programmer reports when it could not read an ID.
inline constexpr std::uint32_t no_id = 0xFFFFFE;

struct chip_traits {
    std::string name;
    chip_family family = chip_family::spi_nor;
    std::uint32_t size = 0;
    std::uint32_t id_9f = no_id;  // as reported: byte 34 * 65536 + byte 33 * 256 + byte 32
    std::uint32_t id_90 = no_id;
    std::uint8_t registers = 0;  // status/configuration registers, 0 to 3
    std::array<std::uint8_t, 3> register_defaults{};
    std::uint32_t secreg_size = 0;
    std::uint8_t pins = 8;
    // Program page (flash), write page (I2C) or word width (Microwire).
    std::uint32_t page_size = 256;
    std::uint32_t spare_size = 0;  // SPI NAND: spare bytes per page
    std::uint32_t block_size = 0;  // SPI NAND: erase block
    std::uint32_t ecc_bits = 0;    // SPI NAND: bit errors per page the on-chip ECC corrects
    std::array<std::uint8_t, 16> uid{};
    // SPI NOR: the block protection of its register layout; none = never protected.
    const protect_layout* protection = nullptr;

    bool has_id() const { return family == chip_family::spi_nor || family == chip_family::spi_nand; }
    bool is_eeprom() const { return family == chip_family::i2c_eeprom || family == chip_family::microwire_eeprom; }
    bool has_uid() const { return has_id(); }
    std::uint32_t block_count() const { return block_size == 0 ? 0 : size / block_size; }
};

// Explicit parameters; the error text names the offending item.
std::variant<chip_traits, std::string> parse_chip_params(std::string_view text);

// A database record, filled with the family defaults for what the record
// does not hold (NAND geometry of older records, EEPROM page, unique ID).
std::optional<chip_traits> chip_from_record(const device_def& record);

// The default 0x90 ID of a chip known by its 9Fh ID: maker byte, then the
// capacity byte minus one, as most makers answer.
std::uint32_t derived_id_90(std::uint32_t id_9f);

}  // namespace vnt::sim
