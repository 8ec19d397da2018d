// Records of the device database file: the 256-byte header (which is also the
// settings store), 32-byte manufacturer records and 128-byte device records.
#pragma once

#include "core/le_record.h"

namespace vnt {

// The manufacturer table follows the 256-byte header.
inline constexpr std::size_t db_manuf_table_offset = 256;
// Device records start here; save_device_file writes 12288 + 128 x device count bytes.
inline constexpr std::size_t db_device_table_offset = 12288;

// Accessors read and write fixed byte offsets of the 256 bytes. Bytes with no accessor stay as
// loaded and are written back whole, because save_device_file copies fhead.bytes().
class fhead_def : public le_record<256> {
public:
    // manuf_table and device_table are file offsets; device_file_fault checks each table, with its
    // count, against the file size.
    std::uint32_t manuf_table() const { return u32(20); }
    void set_manuf_table(std::uint32_t v) { put_u32(20, v); }
    std::uint32_t device_table() const { return u32(28); }
    void set_device_table(std::uint32_t v) { put_u32(28, v); }
    std::uint32_t manuf_count() const { return u32(36); }
    void set_manuf_count(std::uint32_t v) { put_u32(36, v); }
    std::uint32_t device_count() const { return u32(40); }
    void set_device_count(std::uint32_t v) { put_u32(40, v); }
    // The selection is kept as both an index and a file offset. copy_selected_records uses only
    // the offsets (52, 56), bounded by the loaded length.
    std::uint32_t sel_manuf_index() const { return u32(44); }
    void set_sel_manuf_index(std::uint32_t v) { put_u32(44, v); }
    std::uint32_t sel_device_index() const { return u32(48); }
    void set_sel_device_index(std::uint32_t v) { put_u32(48, v); }
    std::uint32_t sel_manuf_offset() const { return u32(52); }
    void set_sel_manuf_offset(std::uint32_t v) { put_u32(52, v); }
    std::uint32_t sel_device_offset() const { return u32(56); }
    void set_sel_device_offset(std::uint32_t v) { put_u32(56, v); }
    // A 16-bit setting at byte 60, followed by one-byte settings at 65..68 and 78..81.
    std::uint16_t spi_clock() const { return u16(60); }
    void set_spi_clock(std::uint16_t v) { put_u16(60, v); }
    std::uint8_t offline_start() const { return u8(65); }
    void set_offline_start(std::uint8_t v) { put_u8(65, v); }
    std::uint8_t clear_buff() const { return u8(66); }
    void set_clear_buff(std::uint8_t v) { put_u8(66, v); }
    std::uint8_t sound_on() const { return u8(67); }
    void set_sound_on(std::uint8_t v) { put_u8(67, v); }
    std::uint8_t language() const { return u8(68); }
    void set_language(std::uint8_t v) { put_u8(68, v); }
    std::uint8_t check_pins() const { return u8(78); }
    void set_check_pins(std::uint8_t v) { put_u8(78, v); }
    std::uint8_t check_id() const { return u8(79); }
    void set_check_id(std::uint8_t v) { put_u8(79, v); }
    std::uint8_t id_fail_action() const { return u8(80); }
    void set_id_fail_action(std::uint8_t v) { put_u8(80, v); }
    std::uint8_t erase_mode() const { return u8(81); }
    void set_erase_mode(std::uint8_t v) { put_u8(81, v); }
};
// The record class must add no bytes beyond the 256 it mirrors.
static_assert(sizeof(fhead_def) == 256);

class manuf_def : public le_record<32> {
public:
    // Matches manuf_name_cap in the lookups; a full 24-byte name has no NUL.
    static constexpr std::size_t name_width = 24;

    std::span<std::uint8_t> name() { return field(0, name_width); }
    std::span<const std::uint8_t> name() const { return field(0, name_width); }
    // An absolute file offset of the first of device_count consecutive 128-byte device records;
    // device_file_fault requires all of them inside the file.
    std::uint32_t first_device() const { return u32(24); }
    void set_first_device(std::uint32_t v) { put_u32(24, v); }
    std::uint32_t device_count() const { return u32(28); }
    void set_device_count(std::uint32_t v) { put_u32(28, v); }
};
static_assert(sizeof(manuf_def) == 32);

class device_def : public le_record<128> {
public:
    // Lookups compare only the first 31 bytes of this 32-byte name.
    static constexpr std::size_t name_width = 32;
    static constexpr std::size_t file_name_width = 20;

    std::span<std::uint8_t> name() { return field(0, name_width); }
    std::span<const std::uint8_t> name() const { return field(0, name_width); }
    // app_file and config_file are 20-byte file-name fields at 32 and 52. companion_file_path
    // turns them into paths under the core and config folders.
    std::span<std::uint8_t> app_file() { return field(32, file_name_width); }
    std::span<const std::uint8_t> app_file() const { return field(32, file_name_width); }
    std::span<std::uint8_t> config_file() { return field(52, file_name_width); }
    std::span<const std::uint8_t> config_file() const { return field(52, file_name_width); }
    std::uint32_t start_addr() const { return u32(72); }
    void set_start_addr(std::uint32_t v) { put_u32(72, v); }
    std::uint32_t chip_size() const { return u32(76); }
    void set_chip_size(std::uint32_t v) { put_u32(76, v); }
    std::uint32_t chip_id() const { return u32(80); }
    void set_chip_id(std::uint32_t v) { put_u32(80, v); }
    std::uint8_t chip_type() const { return u8(84); }
    void set_chip_type(std::uint8_t v) { put_u8(84, v); }
    std::uint8_t pin_count() const { return u8(85); }
    void set_pin_count(std::uint8_t v) { put_u8(85, v); }
    // Accessors named only by their byte offset.
    std::uint8_t passthrough_86() const { return u8(86); }
    void set_passthrough_86(std::uint8_t v) { put_u8(86, v); }
    std::uint8_t id_cmd() const { return u8(87); }
    void set_id_cmd(std::uint8_t v) { put_u8(87, v); }
    std::uint8_t volt() const { return u8(88); }
    void set_volt(std::uint8_t v) { put_u8(88, v); }
    std::uint8_t config_count() const { return u8(89); }
    void set_config_count(std::uint8_t v) { put_u8(89, v); }
    // Three bytes at 90.
    std::span<std::uint8_t> cfg_default() { return field(90, 3); }
    std::span<const std::uint8_t> cfg_default() const { return field(90, 3); }
    std::uint8_t passthrough_93() const { return u8(93); }
    void set_passthrough_93(std::uint8_t v) { put_u8(93, v); }
    // Supported operations: erase, blank check, program, verify, write configuration.
    std::span<std::uint8_t> operations() { return field(94, 5); }
    std::span<const std::uint8_t> operations() const { return field(94, 5); }
    std::uint8_t has_secreg() const { return u8(99); }
    void set_has_secreg(std::uint8_t v) { put_u8(99, v); }
    std::uint32_t passthrough_100() const { return u32(100); }
    void set_passthrough_100(std::uint32_t v) { put_u32(100, v); }
    std::uint32_t secreg_size() const { return u32(104); }
    void set_secreg_size(std::uint32_t v) { put_u32(104, v); }
    // SPI NAND geometry of the chip: page and spare bytes, erase block bytes;
    // 0 in records that do not give it.
    std::uint16_t nand_page_size() const { return u16(108); }
    void set_nand_page_size(std::uint16_t v) { put_u16(108, v); }
    std::uint16_t nand_spare_size() const { return u16(110); }
    void set_nand_spare_size(std::uint16_t v) { put_u16(110, v); }
    std::uint32_t nand_block_size() const { return u32(112); }
    void set_nand_block_size(std::uint32_t v) { put_u32(112, v); }
};
// As for the other records, the class must be exactly the 128 file bytes.
static_assert(sizeof(device_def) == 128);

}  // namespace vnt
