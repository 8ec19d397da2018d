/*
 * Tests loading status-register descriptions from configuration text into the description lists
 * and the job block. It also covers the TransSTR expansion table and the register-count check.
 * Inputs are built with the section and bytes helpers of the fixture header; SetConfigLoad starts
 * from an SPI NOR job with two registers.
 */
#include "features/config_names.h"

#include <gtest/gtest.h>

#include "config_text_fixture.h"

namespace vnt {
namespace {

using test::bytes;
using test::section;

std::string wusb_text(const wusb_def& job, std::size_t reg, std::size_t bit)
{
    const auto field = config_wusb_description(job, reg, bit);
    // The job-block description field is a fixed array; the text ends at its first zero byte or at
    // the array end.
    return {field.begin(), std::find(field.begin(), field.end(), 0)};
}

class SetConfigLoad : public ::testing::Test {
protected:
    SetConfigLoad()
    {
        job.set_chip_type(chip_spi_nor);
        job.set_has_config(2);
    }

    const std::string two_registers = section(
        "W25Q64", {test::status1_labels, test::status1_functions, test::status2_labels, test::status2_functions});
    const device_def dev = test::device("W25Q64 [SOP8]", 2);
    wusb_def job;
    config_descriptions names;
};

TEST_F(SetConfigLoad, ExpandsDescriptionsIntoBitOrder)
{
    Set_Config_Load(bytes(two_registers), dev, job, names);
    EXPECT_EQ(names.str_list[0][0], "Device Busy Bit(BUSY)");
    EXPECT_EQ(names.str_list[0][7], "Status Register Protect (SRP0)");
    EXPECT_EQ(names.str_list[1][1], "XYZ");         // not in the table: unchanged
    EXPECT_EQ(wusb_text(job, 0, 0), "Device Bus");  // first 10 bytes, no terminator
    EXPECT_EQ(wusb_text(job, 1, 2), "Reserve");
}

TEST_F(SetConfigLoad, QuadEnableBitFoundInSecondRegister)
{
    Set_Config_Load(bytes(two_registers), dev, job, names);
    EXPECT_EQ(quad_enable_known(job), 1);
    EXPECT_EQ(quad_enable_register(job), 2);
    EXPECT_EQ(quad_enable_bit(job), 3);  // fifth text of the line
    EXPECT_EQ(quad_enable_count(job), 2);
}

TEST_F(SetConfigLoad, NoSectionGivesDefaultDescriptions)
{
    job.put_u8(964, 1);
    Set_Config_Load(bytes(section("OTHER", {})), dev, job, names);
    // Without a section, the lists get short, unexpanded names and the quad-enable bit is marked
    // unknown, while the count still reads 2.
    EXPECT_EQ(names.str_list[0][0], "BUSY");
    EXPECT_EQ(names.str_list[0][1], "WEL");
    EXPECT_EQ(names.str_list[0][7], "(R)");
    EXPECT_EQ(wusb_text(job, 1, 3), "(R)");
    EXPECT_EQ(quad_enable_known(job), 0);
    EXPECT_EQ(quad_enable_count(job), 2);
}

TEST_F(SetConfigLoad, MalformedSectionChangesNothing)
{
    Set_Config_Load(bytes(two_registers), dev, job, names);
    const wusb_def before = job;
    const auto lists_before = names.str_list;
    const std::string malformed = section("W25Q64", {test::status1_labels, "A,B,C,D,E,F,G,H,I"});
    Set_Config_Load(bytes(malformed), dev, job, names);
    // Comparing the whole job and every list shows that a line with nine texts is refused without
    // any partial writes.
    EXPECT_EQ(job, before);
    EXPECT_EQ(names.str_list, lists_before);
}

TEST(TransSTR, KnownTextsExpandOthersStay)
{
    EXPECT_EQ(TransSTR("QE"), "Quad Enable Bit(QE)");
    EXPECT_EQ(TransSTR("HOLD/RST"), "Hold/Reset Pin Function (HOLD/RST)");
    // Matching is case-sensitive, and an empty text passes through.
    EXPECT_EQ(TransSTR("qe"), "qe");
    EXPECT_EQ(TransSTR(""), "");
}

TEST(VerifyConfigCount, WarnsAndTakesTheFileCount)
{
    const std::string one = section("X", {test::status1_labels, test::status1_functions});
    const device_def dev = test::device("X", 1);
    wusb_def job;
    job.set_chip_type(chip_spi_nor);

    job.set_has_config(1);
    EXPECT_TRUE(verify_current_config_byte_long(bytes(one), dev, job).empty());

    job.set_has_config(2);
    // A job claiming 2 registers against a one-register section gets a warning and is set to the
    // section's count.
    auto lines = verify_current_config_byte_long(bytes(one), dev, job);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (log_line{log_colour::warning, "Warning: Different config lengths!"}));
    EXPECT_EQ(job.has_config(), 1);

    job.set_language(1);
    // With language 1 the warning comes in the job's language. A section without this device also
    // warns, and the count is left at 1.
    lines = verify_current_config_byte_long(bytes(section("Y", {})), dev, job);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "敬告: 没有找到配置，请联系厂家增加。");
    EXPECT_EQ(job.has_config(), 1);

    job.set_chip_type(chip_i2c_eeprom);
    // An I2C EEPROM gets no lines, even for a missing section.
    EXPECT_TRUE(verify_current_config_byte_long(bytes(section("Y", {})), dev, job).empty());
}

}  // namespace
}  // namespace vnt
