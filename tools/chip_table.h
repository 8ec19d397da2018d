// The chip table (data/chips.csv): one row per chip, read and checked field
// by field. A row that cannot become a device record is refused with a
// message that names it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vnt {

inline constexpr std::size_t max_maker_name = 23;
inline constexpr std::size_t max_device_name = 31;
// The image buffer holds chips up to 4 Gbit.
inline constexpr std::uint32_t max_chip_size = 512u * 1024 * 1024;

struct chip_row {
    std::size_t line = 0;  // line number in the table, for messages
    std::string maker;
    std::string part;     // part number
    std::string package;  // may be empty
    std::uint8_t chip_type = 0;
    std::uint32_t chip_id = 0;  // 0 for chips without an ID command
    std::uint8_t id_cmd = 0;    // 0x9F, 0x90, or 0 for chips without an ID command
    std::uint32_t size = 0;
    std::uint8_t volt = 0;
    std::uint8_t pins = 0;
    // SPI NAND geometry: page and spare bytes, erase block bytes; 0 for other families.
    std::uint16_t nand_page = 0;
    std::uint16_t nand_spare = 0;
    std::uint32_t nand_block = 0;
    std::optional<std::uint8_t> status_regs;  // when the table knows it
    bool has_secreg = false;
    std::uint32_t secreg_size = 0;  // usable bytes, 0 when not known
    std::string reg_layout;         // empty: no register description

    // The record's name: the part number with the package in brackets.
    std::string device_name() const;
    // "line N (MAKER PART)", for messages.
    std::string where() const;
};

struct chip_table {
    std::vector<chip_row> rows;
    std::vector<std::string> errors;  // one message per refused row or field
};

chip_table read_chip_table(std::string_view csv_text);

}  // namespace vnt
