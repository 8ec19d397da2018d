/*
 * Tests the status-register grid functions and the programming-area functions on job blocks that
 * job_of builds from a chip type and register count. Each test calls the public functions and
 * checks both their returned values and the bytes they leave in the job block.
 */
#include "features/config_editor.h"

#include <gtest/gtest.h>

#include "features/programming_area.h"

namespace vnt {
namespace {

wusb_def job_of(std::uint8_t type, std::uint8_t registers)
{
    wusb_def job;
    job.set_chip_type(type);
    job.set_has_config(registers);
    return job;
}

TEST(ConfigGrid, PickingRowsStoresTheMappedRegister)
{
    struct mapping_case {
        std::uint8_t type;
        std::uint8_t registers;
        std::size_t byte;
    };
    // This is the expected job-block byte of grid 0 for each device: a three-register SPI NAND
    // stores grid 0 two bytes further on than the other cases.
    const mapping_case cases[] = {
        {chip_spi_nor, 3, 80},
        {chip_spi_nand, 3, 82},  // grid 1 is the register at 0xA0
        {chip_spi_nand, 2, 80},  // fewer than three: direct order
    };
    for (const auto& c : cases) {
        wusb_def job = job_of(c.type, c.registers);
        // Grid row r holds bit 7 - r, so row 0 sets 0x80 and row 7 adds 0x01, giving 0x81;
        // clearing row 7 below leaves 0x80.
        config_set_row_bit(job, 0, 0, true);
        EXPECT_EQ(config_set_row_bit(job, 0, 7, true), 0x81);
        EXPECT_EQ(job.u8(c.byte), 0x81) << int(c.type) << "/" << int(c.registers);
        EXPECT_EQ(config_grid_header(job, 0), "81");
        EXPECT_TRUE(config_row_bit(job, 0, 7));
        config_set_row_bit(job, 0, 7, false);
        EXPECT_EQ(job.u8(c.byte), 0x80);
    }
}

TEST(ConfigGrid, TitlesLabelsAndDescriptions)
{
    const wusb_def nand = job_of(chip_spi_nand, 3);
    EXPECT_EQ(config_grid_title(nand, 0), "Status Register 1 address:0xA0");
    EXPECT_EQ(config_grid_title(nand, 2), "Status Register 3 address:0xC0");
    EXPECT_EQ(config_grid_title(job_of(chip_spi_nand, 1), 0), "Status Register 1");
    // Labels number bits across registers: grid 0 row 0 is bit 7 (S7), grid 1 row 7 is bit 8, and
    // grid 2 row 0 is bit 23.
    EXPECT_EQ(config_row_label(0, 0), "S7");
    EXPECT_EQ(config_row_label(1, 7), "S8");
    EXPECT_EQ(config_row_label(2, 0), "S23");

    config_descriptions names;
    // On a three-register NAND, grid 0 is described by the third description list, and row 0 by
    // its bit-7 entry.
    names.str_list[2][7] = "top of register 3";
    EXPECT_EQ(config_row_description(nand, names, 0, 0), "top of register 3");

    EXPECT_EQ(config_visible_grids(job_of(chip_spi_nor, 0)), 0u);
    EXPECT_EQ(config_visible_grids(job_of(chip_spi_nor, 2)), 2u);
}

TEST(ConfigGrid, DefaultValuesRestoreTheDeviceDefaults)
{
    wusb_def job = job_of(chip_spi_nor, 3);
    const std::uint8_t defaults[] = {0x00, 0x02, 0x60};
    std::copy(std::begin(defaults), std::end(defaults), job.cfg_default().begin());
    // Only byte 1 differs from the defaults, so the check shows that config_default_values
    // restored it.
    job.cfg_bytes()[1] = 0xFF;
    config_default_values(job);
    EXPECT_TRUE(std::equal(job.cfg_bytes().begin(), job.cfg_bytes().end(), std::begin(defaults)));
}

TEST(ConfigPanels, CollapsedPanelsPullTheOthersUp)
{
    using places = std::array<config_panel_place, 3>;
    EXPECT_EQ((config_panel_layout({true, true, true})[1].source), 1u);
    const places collapsed_first = config_panel_layout({false, true, true});
    EXPECT_EQ(collapsed_first[1].source, 0u);
    EXPECT_EQ(collapsed_first[1].dy, 23);
    EXPECT_EQ(collapsed_first[2].dy, 23 + 181);
    const places collapsed_second = config_panel_layout({true, false, true});
    EXPECT_EQ(collapsed_second[1].dy, 181);
    EXPECT_EQ(collapsed_second[2].dy, 181 + 23);
}

TEST(ProgrammingArea, NorWithSecurityRegistersAndConfigStep)
{
    wusb_def job = job_of(chip_spi_nor, 2);
    job.set_secreg_on(1);
    // 768 bytes across three registers gives the 256 in the size text. An SPI width of 4 checks
    // that disp_secReg_flash resets it to 0.
    job.set_secreg_size(768);
    job.auto_steps()[step_write_config] = 1;
    job.set_spi_width(4);

    const programming_area_view view = disp_secReg_flash(job, "64 Mbit");
    EXPECT_EQ(view.flash_text, "A: Flash(64 Mbit)");
    EXPECT_EQ(view.security, (check_box_state{true, true}));
    EXPECT_EQ(view.security_size_text, "(3x256 Bytes)");
    EXPECT_EQ(view.status, (check_box_state{true, true}));
    EXPECT_TRUE(view.editor_enabled);
    EXPECT_TRUE(view.spi_lists_enabled);
    EXPECT_EQ(job.area_flash(), 1);
    EXPECT_EQ(job.spi_width(), 0);
    EXPECT_EQ(job.area_secreg(), 1);
    EXPECT_EQ(job.area_cfg(), 1);
}

TEST(ProgrammingArea, WithoutStepsOrRegistersBoxesAreOff)
{
    wusb_def nor = job_of(chip_spi_nor, 1);
    nor.set_area_secreg(1);
    // Area flags left set must be cleared. With the write-config step off, box C stays disabled
    // even though the chip has a register.
    nor.set_area_cfg(1);  // left by the previous chip
    const programming_area_view view = disp_secReg_flash(nor, "1 Mbit");
    EXPECT_EQ(view.security, (check_box_state{false, false}));
    EXPECT_EQ(view.security_size_text, "");
    EXPECT_EQ(view.status, (check_box_state{false, false}));
    EXPECT_EQ(nor.area_secreg(), 0);
    EXPECT_EQ(nor.area_cfg(), 0);

    wusb_def i2c = job_of(chip_i2c_eeprom, 1);
    i2c.set_area_secreg(1);
    i2c.set_area_cfg(1);
    // An I2C EEPROM returns before the SPI part, yet the editor button still follows the register
    // count.
    const programming_area_view eeprom = disp_secReg_flash(i2c, "2 Kbit");
    EXPECT_EQ(i2c.area_secreg(), 0);
    EXPECT_EQ(i2c.area_cfg(), 0);
    EXPECT_FALSE(eeprom.spi_lists_enabled);
    EXPECT_TRUE(eeprom.editor_enabled);
    EXPECT_FALSE(eeprom.status.enabled);
    EXPECT_FALSE(eeprom.security.checked);
}

TEST(ProgrammingArea, AutoPageBoxesCoupleWithAreaBoxes)
{
    wusb_def job = job_of(chip_spi_nor, 1);
    EXPECT_EQ(checkBoxWritConfig_Click(job, true, false), (check_box_state{true, true}));
    EXPECT_EQ(job.auto_steps()[step_write_config], 1);
    // Unticking with c_enabled true keeps box C enabled.
    EXPECT_EQ(checkBoxWritConfig_Click(job, false, true), (check_box_state{false, true}));
    EXPECT_EQ(job.auto_steps()[step_write_config], 0);

    EXPECT_EQ(checkBoxSecurityReg_Click(job, true, false), (check_box_state{true, true}));
    EXPECT_EQ(job.secreg_on(), 1);

    status_area_click(job, true);
    EXPECT_EQ(job.area_cfg(), 1);
    EXPECT_EQ(job.auto_steps()[step_write_config], 1);
    security_area_click(job, false);
    EXPECT_EQ(job.secreg_on(), 0);
    EXPECT_EQ(job.area_secreg(), 0);

    wusb_def none = job_of(chip_spi_nor, 0);
    // Without registers the click changes nothing.
    status_area_click(none, true);
    EXPECT_EQ(none.area_cfg(), 0);
}

}  // namespace
}  // namespace vnt
