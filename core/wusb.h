// The job parameter block: everything the programmer needs to know about the
// selected chip and the options of the current job. It is a wire and file
// format (sent to the programmer, stored in projects), so every field keeps
// its offset and width and unnamed bytes travel unchanged.
#pragma once

#include "core/le_record.h"

namespace vnt {

// Stored in the byte that chip_type and set_chip_type reach at offset 52. The automatic sequence
// skips the ID read for both EEPROM kinds and never erases an I2C EEPROM, even when its erase flag
// is set.
enum chip_type_code : std::uint8_t {
    chip_spi_nor = 1,
    chip_spi_nand = 2,
    chip_i2c_eeprom = 3,
    chip_microwire_eeprom = 4,
    chip_mcu = 5,
};

// SPI clock codes of `spi_clock`.
inline constexpr std::uint16_t spi_clock_fast = 0x42A8;
inline constexpr std::uint16_t spi_clock_normal = 0x21A8;
inline constexpr std::uint16_t spi_clock_slow = 0x1058;

// Each accessor reads or writes one fixed offset of the 2048-byte record through the inherited u8,
// u16, u32 and field helpers. Offsets with no accessor are never touched here, for example 90 to
// 91, 96 to 99 and 196 to 259. The const and non-const span pairs give the same bytes, either
// read-only or writable.
class wusb_def : public le_record<2048> {
public:
    // Field offsets, for the code that moves whole areas.
    static constexpr std::size_t device_name_offset = 4, name_width = 24;
    // The device name takes bytes 4 to 27, so the maker name starts right after it at 4 + 24 = 28
    // and ends at 51, just before chip_type at 52.
    static constexpr std::size_t manuf_name_offset = 28;
    // Bytes 412 to 583. nand_page_size, nand_spare_size and nand_block_size sit at the start of
    // this area, so copying the whole area also moves the NAND geometry.
    static constexpr std::size_t nand_area_offset = 412, nand_area_size = 172;
    // Bytes 644 to 967, copied as one block.
    static constexpr std::size_t config_area_offset = 644, config_area_size = 324;
    // Bytes 984 to 1111. It contains uid_enabled at 988 and uid_bytes at 1032 to 1047, so writing
    // the whole area replaces both.
    static constexpr std::size_t uid_area_offset = 984, uid_area_size = 128;

    std::span<std::uint8_t> device_name() { return field(device_name_offset, name_width); }
    std::span<const std::uint8_t> device_name() const { return field(device_name_offset, name_width); }
    std::span<std::uint8_t> manuf_name() { return field(manuf_name_offset, name_width); }
    std::span<const std::uint8_t> manuf_name() const { return field(manuf_name_offset, name_width); }

    // Holds a chip_type_code value. Bytes 53 to 55 have no accessor.
    std::uint8_t chip_type() const { return u8(52); }
    void set_chip_type(std::uint8_t v) { put_u8(52, v); }
    // start_addr, prog_len, chip_size and flash_sum are four 32-bit fields in a row, from offset
    // 56 to 71.
    std::uint32_t start_addr() const { return u32(56); }
    void set_start_addr(std::uint32_t v) { put_u32(56, v); }
    std::uint32_t prog_len() const { return u32(60); }
    void set_prog_len(std::uint32_t v) { put_u32(60, v); }
    std::uint32_t chip_size() const { return u32(64); }
    void set_chip_size(std::uint32_t v) { put_u32(64, v); }
    std::uint32_t flash_sum() const { return u32(68); }
    void set_flash_sum(std::uint32_t v) { put_u32(68, v); }
    std::uint32_t cleared_72() const { return u32(72); }
    void set_cleared_72(std::uint32_t v) { put_u32(72, v); }
    std::uint16_t id_high() const { return u16(76); }
    void set_id_high(std::uint16_t v) { put_u16(76, v); }
    std::uint16_t id_low() const { return u16(78); }
    void set_id_low(std::uint16_t v) { put_u16(78, v); }
    // The expected chip ID as one value: id_high * 65536 + id_low.
    std::uint32_t chip_id() const { return (static_cast<std::uint32_t>(id_high()) << 16) | id_low(); }
    // Splits the ID into the two 16-bit halves that chip_id() joins again. For example, 0xEF4017
    // stores id_high 0x00EF and id_low 0x4017, and chip_id() gives back 0xEF4017. Bits above 31
    // cannot occur, and the top 16 bits always go to offset 76.
    void set_chip_id(std::uint32_t id)
    {
        set_id_high(static_cast<std::uint16_t>(id >> 16));
        set_id_low(static_cast<std::uint16_t>(id));
    }
    // Three bytes at 80 to 82, the same width as cfg_default at 173 to 175.
    std::span<std::uint8_t> cfg_bytes() { return field(80, 3); }
    std::span<const std::uint8_t> cfg_bytes() const { return field(80, 3); }
    std::uint8_t check_id() const { return u8(83); }
    void set_check_id(std::uint8_t v) { put_u8(83, v); }
    std::uint8_t check_pins() const { return u8(84); }
    void set_check_pins(std::uint8_t v) { put_u8(84, v); }
    std::uint8_t volt() const { return u8(85); }
    void set_volt(std::uint8_t v) { put_u8(85, v); }
    std::uint8_t pin_count() const { return u8(86); }
    void set_pin_count(std::uint8_t v) { put_u8(86, v); }
    std::uint8_t passthrough_87() const { return u8(87); }
    void set_passthrough_87(std::uint8_t v) { put_u8(87, v); }
    std::uint8_t has_config() const { return u8(88); }
    void set_has_config(std::uint8_t v) { put_u8(88, v); }
    std::uint8_t sound_on() const { return u8(89); }
    void set_sound_on(std::uint8_t v) { put_u8(89, v); }
    std::uint8_t area_cfg() const { return u8(92); }
    void set_area_cfg(std::uint8_t v) { put_u8(92, v); }
    std::uint8_t area_secreg() const { return u8(93); }
    void set_area_secreg(std::uint8_t v) { put_u8(93, v); }
    std::uint8_t area_flash() const { return u8(94); }
    void set_area_flash(std::uint8_t v) { put_u8(94, v); }
    std::uint8_t spi_width() const { return u8(95); }
    void set_spi_width(std::uint8_t v) { put_u8(95, v); }

    // The serial-number group fills offsets 100 to 131: enable and size bytes, 16 data bytes at
    // 104, then step, address and count as 32-bit values at 120, 124 and 128.
    std::uint8_t sn_enable() const { return u8(100); }
    void set_sn_enable(std::uint8_t v) { put_u8(100, v); }
    std::uint8_t sn_size() const { return u8(101); }
    void set_sn_size(std::uint8_t v) { put_u8(101, v); }
    // Always a 16-byte span. sn_size is a separate byte, and nothing here limits it to 16 or ties
    // the two together.
    std::span<std::uint8_t> sn_data() { return field(104, 16); }
    std::span<const std::uint8_t> sn_data() const { return field(104, 16); }
    std::uint32_t sn_step() const { return u32(120); }
    void set_sn_step(std::uint32_t v) { put_u32(120, v); }
    std::uint32_t sn_addr() const { return u32(124); }
    void set_sn_addr(std::uint32_t v) { put_u32(124, v); }
    std::uint32_t sn_count() const { return u32(128); }
    void set_sn_count(std::uint32_t v) { put_u32(128, v); }

    std::uint8_t id_fail_action() const { return u8(160); }
    void set_id_fail_action(std::uint8_t v) { put_u8(160, v); }
    std::uint8_t clear_buff() const { return u8(161); }
    void set_clear_buff(std::uint8_t v) { put_u8(161, v); }
    std::uint8_t offline_start() const { return u8(162); }
    void set_offline_start(std::uint8_t v) { put_u8(162, v); }
    std::uint8_t erase_mode() const { return u8(163); }
    void set_erase_mode(std::uint8_t v) { put_u8(163, v); }
    std::uint32_t cleared_164() const { return u32(164); }
    void set_cleared_164(std::uint32_t v) { put_u32(164, v); }
    std::uint32_t cleared_168() const { return u32(168); }
    void set_cleared_168(std::uint32_t v) { put_u32(168, v); }
    std::uint8_t id_cmd() const { return u8(172); }
    void set_id_cmd(std::uint8_t v) { put_u8(172, v); }
    std::span<std::uint8_t> cfg_default() { return field(173, 3); }
    std::span<const std::uint8_t> cfg_default() const { return field(173, 3); }
    std::uint8_t passthrough_176() const { return u8(176); }
    void set_passthrough_176(std::uint8_t v) { put_u8(176, v); }
    std::uint8_t secreg_on() const { return u8(177); }
    void set_secreg_on(std::uint8_t v) { put_u8(177, v); }
    std::uint8_t language() const { return u8(178); }
    void set_language(std::uint8_t v) { put_u8(178, v); }
    // Any nonzero language byte counts as Chinese, so 1 and 2 both give true; only 0 gives false.
    bool chinese() const { return language() != 0; }
    // Stored at 179, apart from id_cmd at 172. The two setters are independent, so keeping the
    // copy equal to id_cmd is left to the caller.
    std::uint8_t id_cmd_copy() const { return u8(179); }
    void set_id_cmd_copy(std::uint8_t v) { put_u8(179, v); }
    std::uint32_t passthrough_180() const { return u32(180); }
    void set_passthrough_180(std::uint32_t v) { put_u32(180, v); }
    std::uint32_t secreg_size() const { return u32(184); }
    void set_secreg_size(std::uint32_t v) { put_u32(184, v); }
    // A 16-bit field at 188 to 189; the spi_clock_* constants above are the values written here.
    std::uint16_t spi_clock() const { return u16(188); }
    void set_spi_clock(std::uint16_t v) { put_u16(188, v); }
    std::uint32_t secreg_sum() const { return u32(192); }
    void set_secreg_sum(std::uint32_t v) { put_u32(192, v); }

    std::uint8_t offline_ate() const { return u8(260); }
    void set_offline_ate(std::uint8_t v) { put_u8(260, v); }
    // Five flag bytes at 261 to 265, indexed with the auto_step values below, like auto_steps at
    // 325 to 329.
    std::span<std::uint8_t> offline_steps() { return field(261, 5); }
    std::span<const std::uint8_t> offline_steps() const { return field(261, 5); }
    std::uint8_t offline_trigger() const { return u8(324); }
    void set_offline_trigger(std::uint8_t v) { put_u8(324, v); }
    // Automatic sequence flags: erase, blank check, program, verify, write configuration.
    std::span<std::uint8_t> auto_steps() { return field(325, 5); }
    // The automatic sequence treats a step as on only when its byte is exactly 1; any other value
    // skips the step.
    std::span<const std::uint8_t> auto_steps() const { return field(325, 5); }

    // The NAND geometry fields are read from the start of nand_area, at 412, 414 and 416.
    std::uint16_t nand_page_size() const { return u16(412); }
    void set_nand_page_size(std::uint16_t v) { put_u16(412, v); }
    std::uint16_t nand_spare_size() const { return u16(414); }
    void set_nand_spare_size(std::uint16_t v) { put_u16(414, v); }
    std::uint32_t nand_block_size() const { return u32(416); }
    void set_nand_block_size(std::uint32_t v) { put_u32(416, v); }
    std::span<std::uint8_t> nand_area() { return field(nand_area_offset, nand_area_size); }
    std::span<const std::uint8_t> nand_area() const { return field(nand_area_offset, nand_area_size); }
    std::span<std::uint8_t> config_area() { return field(config_area_offset, config_area_size); }
    std::span<const std::uint8_t> config_area() const { return field(config_area_offset, config_area_size); }
    std::span<std::uint8_t> uid_area() { return field(uid_area_offset, uid_area_size); }
    std::span<const std::uint8_t> uid_area() const { return field(uid_area_offset, uid_area_size); }
    // UID encryption switched on, and the chip's unique ID read into the job.
    static constexpr std::size_t uid_bytes_offset = 1032, uid_bytes_size = 16;
    // Offset 988 lies inside uid_area, so a copy of uid_area also carries this switch.
    std::uint8_t uid_enabled() const { return u8(988); }
    void set_uid_enabled(std::uint8_t v) { put_u8(988, v); }
    std::span<std::uint8_t> uid_bytes() { return field(uid_bytes_offset, uid_bytes_size); }
    std::span<const std::uint8_t> uid_bytes() const { return field(uid_bytes_offset, uid_bytes_size); }
};
// Keeps the object exactly the record's size, so no member can be added without breaking the fixed
// layout.
static_assert(sizeof(wusb_def) == 2048);

// Indices into `auto_steps` and `offline_steps`.
enum auto_step : std::size_t {
    // Positions 0 to 4 of the 5-byte flag spans; step_write_config is the last byte.
    step_erase = 0,
    step_blank = 1,
    step_program = 2,
    step_verify = 3,
    step_write_config = 4,
};

}  // namespace vnt
