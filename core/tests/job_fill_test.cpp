/*
 * Tests of fhead_devive_manuf_to_wusb, which fills the job block wusb from the stored options in
 * fhead, the manufacturer in manuf and the device record in devi. Also tested are wusb_to_fhead,
 * which copies the options back, and clear_image_buffer. The fixture gives every global distinct
 * values and leaves stray bytes in wusb. Each test can then tell fields that are copied, reset to
 * defaults or left alone apart from one another.
 */
#include "core/job_fill.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "database_fixture.h"

namespace vnt {
namespace {

using vnt::testing::make_device;

class JobFill : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals persist between tests, so the header is cleared before the options are set.
        fhead.clear();
        fhead.set_offline_start(2);
        fhead.set_clear_buff(1);
        fhead.set_sound_on(1);
        fhead.set_language(1);
        fhead.set_check_pins(1);
        fhead.set_check_id(1);
        fhead.set_id_fail_action(2);
        fhead.set_erase_mode(1);

        manuf.clear();
        std::ranges::copy(std::string_view("Winbond"), manuf.name().begin());

        devi = make_device("W25Q128JV [SOP8]");
        devi.set_start_addr(0x10);
        devi.set_chip_size(0x1000000);
        devi.set_chip_id(0xEF4018);
        devi.set_pin_count(8);
        devi.set_passthrough_86(0x86);
        devi.set_id_cmd(0x9F);
        devi.set_volt(33);
        devi.set_config_count(3);
        std::ranges::copy(std::array<std::uint8_t, 3>{0x11, 0x22, 0x33}, devi.cfg_default().begin());
        devi.set_passthrough_93(0x93);
        std::ranges::copy(std::array<std::uint8_t, 5>{1, 1, 1, 1, 0}, devi.operations().begin());
        devi.set_has_secreg(1);
        devi.set_passthrough_100(0xA0B0C0D0);
        devi.set_secreg_size(768);

        // Leftovers of a previous job that the fill must reset or keep.
        wusb.clear();
        // These four words must come out of the fill as 0, and the other fields set below must
        // return to their defaults.
        for (std::size_t off : {68u, 72u, 164u, 168u}) {
            wusb.put_u32(off, 0xDEADBEEF);
        }
        wusb.set_offline_ate(1);
        wusb.set_offline_trigger(2);
        wusb.set_sn_enable(1);
        wusb.set_sn_size(9);
        wusb.set_sn_step(7);
        wusb.set_sn_addr(99);
        wusb.set_sn_count(5);
        wusb.sn_data()[0] = 0x77;
        wusb.sn_data()[1] = 0x66;
        // Marks that the fill must leave in place, as the last checks of the first test show.
        std::ranges::fill(wusb.cfg_bytes(), 0x5A);
        std::ranges::fill(wusb.uid_area(), 0xC3);
    }
};

TEST_F(JobFill, CopiesOptionsAndDeviceFields)
{
    fhead_devive_manuf_to_wusb();

    EXPECT_EQ(wusb.offline_start(), 2);
    EXPECT_EQ(wusb.clear_buff(), 1);
    EXPECT_EQ(wusb.sound_on(), 1);
    EXPECT_EQ(wusb.language(), 1);
    EXPECT_EQ(wusb.check_pins(), 1);
    EXPECT_EQ(wusb.check_id(), 1);
    EXPECT_EQ(wusb.id_fail_action(), 2);
    EXPECT_EQ(wusb.erase_mode(), 1);

    EXPECT_EQ(std::string(reinterpret_cast<const char*>(wusb.manuf_name().data())), "Winbond");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(wusb.device_name().data())), "W25Q128JV [SOP8]");
    EXPECT_EQ(wusb.start_addr(), 0x10u);
    EXPECT_EQ(wusb.chip_size(), 0x1000000u);
    // prog_len is expected to equal the chip size, 0x1000000 bytes.
    EXPECT_EQ(wusb.prog_len(), 0x1000000u);
    // The 24-bit chip ID 0xEF4018 is split into the high part 0x00EF and the low part 0x4018.
    EXPECT_EQ(wusb.id_high(), 0x00EF);
    EXPECT_EQ(wusb.id_low(), 0x4018);
    EXPECT_EQ(wusb.chip_type(), chip_spi_nor);
    EXPECT_EQ(wusb.pin_count(), 8);
    // Bytes read by raw offset must equal the record's passthrough values. id_cmd is expected both
    // through its accessor and at byte 179.
    EXPECT_EQ(wusb.u8(87), 0x86);
    EXPECT_EQ(wusb.id_cmd(), 0x9F);
    EXPECT_EQ(wusb.u8(179), 0x9F);
    EXPECT_EQ(wusb.volt(), 33);
    EXPECT_EQ(wusb.has_config(), 3);
    EXPECT_TRUE(std::ranges::equal(wusb.cfg_default(), devi.cfg_default()));
    EXPECT_EQ(wusb.u8(176), 0x93);
    // The record's operation list goes to both the automatic and the offline step lists.
    EXPECT_TRUE(std::ranges::equal(wusb.auto_steps(), devi.operations()));
    EXPECT_TRUE(std::ranges::equal(wusb.offline_steps(), devi.operations()));
    EXPECT_EQ(wusb.secreg_on(), 1);
    EXPECT_EQ(wusb.u32(180), 0xA0B0C0D0u);
    EXPECT_EQ(wusb.secreg_size(), 768u);

    for (std::size_t off : {68u, 72u, 164u, 168u}) {
        EXPECT_EQ(wusb.u32(off), 0u) << off;
    }
    EXPECT_EQ(wusb.offline_ate(), 0);
    EXPECT_EQ(wusb.offline_trigger(), 0);
    // Set by the caller after the configuration file is loaded; never by the fill.
    EXPECT_TRUE(std::ranges::all_of(wusb.cfg_bytes(), [](auto b) { return b == 0x5A; }));
    EXPECT_TRUE(std::ranges::all_of(wusb.uid_area(), [](auto b) { return b == 0xC3; }));
}

TEST_F(JobFill, SerialNumberStartsFromItsDefaults)
{
    // The serial-number fields come back as size 2, step 1, address 32 and count 10000, whatever
    // the previous job held.
    fhead_devive_manuf_to_wusb();
    EXPECT_EQ(wusb.sn_enable(), 0);
    EXPECT_EQ(wusb.sn_size(), 2);
    EXPECT_EQ(wusb.sn_step(), 1u);
    EXPECT_EQ(wusb.sn_addr(), 32u);
    EXPECT_EQ(wusb.sn_count(), 10000u);
    EXPECT_EQ(wusb.sn_data()[0], 0);
    // Only sn_data[0] is cleared; the fixture's 0x66 in the second byte remains.
    EXPECT_EQ(wusb.sn_data()[1], 0x66) << "only the first byte is reset";
}

TEST_F(JobFill, EepromsNeverCheckTheId)
{
    // Only the I2C and Microwire EEPROM types get check_id 0 in the job; every other type keeps
    // the stored 1. fhead itself is left unchanged, so the option returns once another chip is
    // chosen.
    const std::pair<std::uint8_t, std::uint8_t> type_to_check_id[] = {
        {chip_spi_nor, 1}, {chip_spi_nand, 1}, {chip_i2c_eeprom, 0}, {chip_microwire_eeprom, 0}, {chip_mcu, 1},
    };
    for (const auto& [type, check_id] : type_to_check_id) {
        devi.set_chip_type(type);
        fhead_devive_manuf_to_wusb();
        EXPECT_EQ(wusb.check_id(), check_id) << int(type);
        EXPECT_EQ(fhead.check_id(), 1) << "the stored option survives";
    }
}

TEST_F(JobFill, NandRecordsBringTheirGeometryOthersLeaveItAlone)
{
    devi.set_nand_page_size(4096);
    devi.set_nand_spare_size(256);
    devi.set_nand_block_size(262144);
    wusb.set_nand_page_size(2048);
    wusb.set_nand_spare_size(64);
    wusb.set_nand_block_size(131072);
    fhead_devive_manuf_to_wusb();
    // For a NOR record the fill does not touch the NAND fields, so the previous job's 2048 stays.
    EXPECT_EQ(wusb.nand_page_size(), 2048) << "a NOR record leaves the NAND area alone";

    devi.set_chip_type(chip_spi_nand);
    fhead_devive_manuf_to_wusb();
    EXPECT_EQ(wusb.nand_page_size(), 4096);
    EXPECT_EQ(wusb.nand_spare_size(), 256);
    EXPECT_EQ(wusb.nand_block_size(), 262144u);

    // A NAND record without geometry leaves none of the previous chip's behind.
    devi.set_nand_page_size(0);
    devi.set_nand_spare_size(0);
    devi.set_nand_block_size(0);
    // For a NAND record all three fields are copied even when they are 0, which clears the
    // previous chip's geometry.
    fhead_devive_manuf_to_wusb();
    EXPECT_EQ(wusb.nand_page_size(), 0);
    EXPECT_EQ(wusb.nand_block_size(), 0u);
}

TEST_F(JobFill, LongDeviceNameFillsItsFieldWithoutSpillingOver)
{
    std::ranges::copy(std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), devi.name().begin());
    fhead_devive_manuf_to_wusb();
    // The job's device name holds 24 bytes, so of the 26 letters only "A" to "X" arrive. The
    // manufacturer name must still start with 'W', which shows the copy did not run past the
    // field.
    EXPECT_TRUE(std::ranges::equal(wusb.device_name(), std::string_view("ABCDEFGHIJKLMNOPQRSTUVWX"),
                                   [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); }));
    EXPECT_EQ(wusb.manuf_name()[0], 'W');
}

TEST_F(JobFill, OptionsGoBackToTheHeader)
{
    fhead_devive_manuf_to_wusb();
    wusb.set_offline_start(1);
    wusb.set_clear_buff(0);
    wusb.set_sound_on(0);
    wusb.set_check_pins(0);
    wusb.set_check_id(0);
    wusb.set_id_fail_action(1);
    wusb.set_erase_mode(0);
    wusb.set_language(0);
    // The expected header starts as a copy of the current one, so any header byte the copy-back
    // changed beyond the seven options would make the equality fail.
    const fhead_def before = fhead;

    wusb_to_fhead();

    fhead_def expected = before;
    expected.set_offline_start(1);
    expected.set_clear_buff(0);
    expected.set_sound_on(0);
    expected.set_check_pins(0);
    expected.set_check_id(0);
    expected.set_id_fail_action(1);
    expected.set_erase_mode(0);
    EXPECT_EQ(fhead, expected) << "the language is written by the language menu only";
}

// The buffer is filled with 0xFF over chip_size bytes, plus secreg_size bytes only when clear_buff
// is exactly 1 and secreg_on is 1. That gives 64+32=96 bytes, while a clear_buff of 2 counts as
// off. The byte after the returned count must stay 0.
TEST(ImageClear, SecurityAreaOnlyWhenBothOptionsAreOn)
{
    struct {
        std::uint8_t clear_buff, secreg_on;
        std::size_t cleared;
    } const cases[] = {{1, 1, 96}, {1, 0, 64}, {0, 1, 64}, {0, 0, 64}, {2, 1, 64}};
    for (const auto& c : cases) {
        wusb_def job;
        job.set_chip_size(64);
        job.set_secreg_size(32);
        job.set_clear_buff(c.clear_buff);
        job.set_secreg_on(c.secreg_on);
        std::array<std::uint8_t, 128> image{};

        EXPECT_EQ(clear_image_buffer(job, image), c.cleared);
        EXPECT_EQ(std::count(image.begin(), image.end(), 0xFF), static_cast<std::ptrdiff_t>(c.cleared));
        EXPECT_EQ(image[c.cleared - 1], 0xFF);
        EXPECT_EQ(image[c.cleared], 0x00);
    }
}

TEST(ImageClear, NeverPastTheBuffer)
{
    wusb_def job;
    job.set_chip_size(0xFFFFFFFF);
    job.set_secreg_size(0xFFFFFFFF);
    job.set_clear_buff(1);
    job.set_secreg_on(1);
    std::array<std::uint8_t, 256> storage{};
    // Both sizes of 0xFFFFFFFF are cut to the 200-byte span, and byte 200 of the larger array
    // stays 0.
    EXPECT_EQ(clear_image_buffer(job, std::span(storage).first(200)), 200u);
    EXPECT_EQ(storage[200], 0x00);
}

}  // namespace
}  // namespace vnt
