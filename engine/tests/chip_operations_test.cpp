// Chip operations end to end through the simulated programmer.
#include <algorithm>
#include <numeric>
#include <random>

#include "core/hex_text.h"
#include "sim_fixture.h"

namespace vnt::test {
namespace {

using ChipOperations = engine_test;

// Fills the first size bytes of UserBuff with a repeatable sequence drawn from the seed, so a read
// back can be compared with the same image.
void fill_image(std::uint32_t size, std::uint32_t seed)
{
    std::mt19937 gen(seed);
    std::generate_n(UserBuff.begin(), size, [&] { return static_cast<std::uint8_t>(gen()); });
}

TEST_F(ChipOperations, ProgramVerifyAndReadBackAnImage)
{
    sim().set("chip", "nor:size=1M,id=EF4014");
    use_chip(chip_spi_nor, 1u << 20);
    fill_image(1u << 20, 7);
    std::fill_n(UserBuff.begin() + 0x40000, 0x20000, std::uint8_t{0xFF});  // erased blocks go without data
    // A copy of the image, since the read below overwrites UserBuff after it is zeroed.
    const std::vector<std::uint8_t> image(UserBuff.begin(), UserBuff.begin() + (1 << 20));

    EXPECT_EQ(run(cmd_erase), 0u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Erase Start..", "Erase OK!"}));
    EXPECT_EQ(run(cmd_blank), 0u);
    EXPECT_EQ(run(cmd_program), 0u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Program Start..", "Program OK!"}));
    // Program leaves progress at 98, while the read below ends at 100.
    EXPECT_EQ(usb_progress_value, 98u);
    EXPECT_EQ(run(cmd_verify), 0u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Verify Start..", "Verify OK!"}));

    std::fill_n(UserBuff.begin(), 1 << 20, std::uint8_t{0});
    EXPECT_EQ(run(cmd_read), 0u);
    EXPECT_EQ(usb_progress_value, 100u);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), UserBuff.begin()));
}

TEST_F(ChipOperations, VerifyReportsTheFirstDifference)
{
    sim().set("chip", "nor:size=64K,id=EF4010");
    use_chip(chip_spi_nor, 65536);
    fill_image(65536, 3);
    ASSERT_EQ(run(cmd_erase), 0u);
    ASSERT_EQ(run(cmd_program), 0u);
    // Flipping bits of one image byte after programming leaves the chip with the original; verify
    // returns the address plus one, 0x1235 for 0x1234.
    UserBuff[0x1234] ^= 0x5A;
    const std::uint8_t image_byte = UserBuff[0x1234];

    EXPECT_EQ(run(cmd_verify), 0x1235u);
    const auto m = messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1], "Verify Fail!");
    // The line gives the address as two four-digit groups, then the image byte after B: and the
    // chip byte after S:, which is the image byte ^ 0x5A.
    EXPECT_EQ(m[2], "A:0000 1234 B:" + decTo2Hex(image_byte) + " S:" + decTo2Hex(image_byte ^ 0x5A));
    EXPECT_EQ(msglist.entry(2).kind, 1);
}

TEST_F(ChipOperations, BlankCheckOfAWrittenChipShowsTheAddress)
{
    sim().set("chip", "nor:size=64K,id=EF4010");
    use_chip(chip_spi_nor, 65536);
    std::fill_n(UserBuff.begin(), 65536, std::uint8_t{0xFF});
    UserBuff[0x80] = 0x12;
    ASSERT_EQ(run(cmd_erase), 0u);
    ASSERT_EQ(run(cmd_program), 0u);
    // Language 1 switches the message texts to Chinese; the blank check fails with 4 and names
    // address 0x80 and its value 12.
    set_job_language(1);
    EXPECT_EQ(run(cmd_blank), 4u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"查空开始..", "查空失败！", "地址:0x0000 0080值: 12"}));
}

TEST_F(ChipOperations, ProgramWithoutLengthTakesTheChipSize)
{
    sim().set("chip", "nor:size=64K,id=EF4010");
    use_chip(chip_spi_nor, 65536);
    // A length of 0 is replaced by the chip size, and the job block keeps 65536 afterwards.
    wusb.set_prog_len(0);
    std::fill_n(UserBuff.begin(), 65536, std::uint8_t{0xFF});
    EXPECT_EQ(run(cmd_program), 0u);
    EXPECT_EQ(wusb.prog_len(), 65536u);
}

TEST_F(ChipOperations, ProgramSendsBlocksUpToTheLength)
{
    sim().set("chip", "nor:size=64K,id=EF4010");
    use_chip(chip_spi_nor, 65536);
    // 40960 bytes span one full 32 KiB block and part of a second; the second write header still
    // covers 32768 to 65536 and carries the total 40960.
    wusb.set_prog_len(40960);
    fill_image(65536, 5);
    start_trace();
    EXPECT_EQ(run(cmd_program), 0u);
    std::vector<traced_header> writes;
    // Only group 1 headers with the write object count as data blocks.
    for (const auto& h : traced_headers())
        if (h.group == 1 && h.object == obj_write)
            writes.push_back(h);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1].start, 32768u);
    EXPECT_EQ(writes[1].end, 65536u);
    EXPECT_EQ(writes[1].total, 40960u);
}

TEST_F(ChipOperations, SecurityRegistersFollowTheImage)
{
    // The default simulated chip has 768 bytes of security registers.
    wusb.set_secreg_on(1);
    wusb.set_secreg_size(768);
    const std::uint32_t size = wusb.chip_size();
    std::fill_n(UserBuff.begin(), size, std::uint8_t{0xFF});
    // The register image counts up from 1 and wraps, so its byte 767 holds 768 % 256, which is 0.
    std::iota(UserBuff.begin() + size, UserBuff.begin() + size + 768, std::uint8_t{1});
    ASSERT_EQ(run(cmd_erase), 0u);
    ASSERT_EQ(run(cmd_program), 0u);

    // Zeroing the register bytes before reading shows that the read refilled them.
    std::fill_n(UserBuff.begin() + size, 768, std::uint8_t{0});
    EXPECT_EQ(run(cmd_read_secreg), 0u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"ReadSecurityRegister", "ReadSecurityRegister = ok"}));
    EXPECT_EQ(UserBuff[size + 767], std::uint8_t(768 % 256));

    UserBuff[size + 5] ^= 1;
    // A register mismatch at image offset size + 5 makes verify return size + 5.
    EXPECT_EQ(run(cmd_verify), static_cast<std::int32_t>(size + 5));
    EXPECT_EQ(messages().back(), "verifySecurityRegister = Fail");
}

TEST_F(ChipOperations, WriteSecurityRegistersOnTheirOwn)
{
    wusb.set_secreg_on(1);
    wusb.set_secreg_size(768);
    const std::uint32_t size = wusb.chip_size();
    std::fill_n(UserBuff.begin() + size, 768, std::uint8_t{0x33});
    EXPECT_EQ(run(cmd_write_secreg), 0u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"WriteSecurityRegister", "WriteSecurityRegister = ok"}));
    EXPECT_EQ(msglist.entry(1).kind, 0);

    // A refused write ends on a failure line and leaves the chip open.
    sim().set("faults", "refuse on=secreg-write count=all");
    start_trace();
    // The refused write returns 5, and the last traced command is the write itself.
    EXPECT_EQ(run(cmd_write_secreg), 5u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"WriteSecurityRegister", "WriteSecurityRegister = Fail"}));
    EXPECT_EQ(msglist.entry(1).kind, 1);
    EXPECT_EQ(object_commands(traced_headers()).back(), obj_write_secreg);
}

TEST_F(ChipOperations, SecurityRegisterCommandsWithoutRegisters)
{
    msglist.start("before", 0);
    for (const auto code : {cmd_write_secreg, cmd_read_secreg}) {
        // With no registers enabled, both commands return 20 and leave the message list as it was.
        EXPECT_EQ(run(code), 20u);
        EXPECT_EQ(messages(), std::vector<std::string>{"before"});
    }
}

TEST_F(ChipOperations, RegistersAreWrittenAndReadBack)
{
    wusb.set_has_config(3);
    const std::uint8_t values[] = {0x1C, 0x02, 0x60};
    std::copy(std::begin(values), std::end(values), wusb.cfg_bytes().begin());
    EXPECT_EQ(run(cmd_write_config), 0u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Write Config Start..", "Write Config OK!"}));
    std::fill_n(wusb.cfg_bytes().begin(), 3, std::uint8_t{0});
    EXPECT_EQ(run(cmd_read_config), 0u);
    EXPECT_TRUE(std::equal(std::begin(values), std::end(values), wusb.cfg_bytes().begin()));

    // For a chip without registers, the read returns 0 and adds no messages.
    wusb.set_has_config(0);
    msglist.start("before", 0);
    EXPECT_EQ(run(cmd_read_config), 0u);
    EXPECT_EQ(messages(), std::vector<std::string>{"before"});
}

TEST_F(ChipOperations, LateReplyTimeoutsFollowTheChipSize)
{
    struct timeout_case {
        std::uint32_t size;
        std::uint32_t erase, blank;
    };
    // Expected erase and blank waits per chip size: 96 KiB gets the 4 KiB values rather than the
    // 64 KiB ones, and at 128 MiB the blank wait equals the erase wait.
    const timeout_case cases[] = {
        {4096, 2000, 1000},         {65536, 3000, 1000},          {96 * 1024, 2000, 1000},
        {16u << 20, 300000, 30000}, {128u << 20, 160000, 160000},
    };
    for (const auto& c : cases) {
        wusb.set_chip_size(c.size);
        EXPECT_EQ(engine.get_type_chip_erase_time(), c.erase) << c.size;
        EXPECT_EQ(engine.get_type_chip_blank_time(), c.blank) << c.size;
    }
    wusb.set_chip_size(4096);
    // The I2C program wait also follows the size: 2000 at 4 KiB, 16000 at 64 KiB.
    EXPECT_EQ(engine.get_AT24_chip_Program_time(), 2000u);
    wusb.set_chip_size(65536);
    EXPECT_EQ(engine.get_AT24_chip_Program_time(), 16000u);
}

TEST_F(ChipOperations, LateEraseReplyStillSucceeds)
{
    // The erase reply comes late (reads=3) and still counts as OK.
    sim().set("faults", "late on=erase reads=3");
    EXPECT_EQ(run(cmd_erase), 0u);
    EXPECT_EQ(messages().back(), "Erase OK!");
}

TEST_F(ChipOperations, RefusedEraseFailsAndClosesTheChip)
{
    sim().set("faults", "refuse on=erase count=all");
    start_trace();
    EXPECT_EQ(run(cmd_erase), 4u);
    EXPECT_EQ(messages().back(), "Erase Fail!");
    // Unlike a refused security register write, a refused erase ends with obj_uninit.
    EXPECT_EQ(object_commands(traced_headers()).back(), obj_uninit);
}

TEST_F(ChipOperations, SlowI2cBlockIsRescuedByTheLateWait)
{
    sim().set("chip", "i2c:size=32K");
    use_chip(chip_i2c_eeprom, 32768);
    fill_image(32768, 9);
    // A late reply on an I2C write block is waited out, so both program and verify pass.
    sim().set("faults", "late on=write reads=1");
    EXPECT_EQ(run(cmd_program), 0u);
    EXPECT_EQ(run(cmd_verify), 0u);
}

TEST_F(ChipOperations, UnknownCodeRunsNothing)
{
    // Code 23 is no known command: the engine clears usb_send_func, keeps the earlier result 77
    // and sends nothing.
    usb_send_func_ret = 77;
    start_trace();
    usb_send_func = 23;
    engine.usb_send_read_function();
    EXPECT_EQ(usb_send_func, 0u);
    EXPECT_EQ(usb_send_func_ret, 77u);
    EXPECT_TRUE(traced_headers().empty());
}

TEST_F(ChipOperations, NotConnectedAndBusyEndEveryOperation)
{
    // A busy status ends program with 2 and the busy line; with UsbConnectStatus 0, automatic
    // programming ends with 1.
    sim().set("faults", "busy on=status count=all");
    EXPECT_EQ(run(cmd_program), 2u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Program Start..", "Usb Connect Busy!"}));
    UsbConnectStatus = 0;
    set_job_language(1);
    EXPECT_EQ(run(cmd_auto), 1u);
    EXPECT_EQ(messages(), (std::vector<std::string>{"自动编程开始..", "USB连接失败！"}));
}

TEST_F(ChipOperations, UidIsCopiedIntoTheJobBlock)
{
    // Byte 988 of the job block is set to 1 before the UID is read; the UID lands in the 16 bytes
    // at 1032.
    wusb.put_u8(988, 1);
    EXPECT_EQ(run(cmd_read_uid), 0u);
    const auto uid = wusb.field(1032, 16);
    EXPECT_TRUE(std::any_of(uid.begin(), uid.end(), [](std::uint8_t b) { return b != 0; }));

    sim().set("chip", "i2c:size=32K");
    use_chip(chip_i2c_eeprom, 32768);
    // uid views the job block, so the fill writes 0xAB there; the I2C EEPROM run sends no command
    // and byte 1040 keeps 0xAB.
    std::fill(uid.begin(), uid.end(), std::uint8_t{0xAB});
    start_trace();
    EXPECT_EQ(run(cmd_read_uid), 0u);
    EXPECT_TRUE(object_commands(traced_headers()).empty());
    EXPECT_EQ(wusb.u8(1040), 0xAB);
}

// An empty socket answers the UID command as an empty bus reads: that is no
// chip, and the job block keeps the UID it held.
TEST_F(ChipOperations, UidOfOneByteValueThroughoutIsNoChip)
{
    wusb.set_uid_enabled(1);
    const struct {
        const char* chip;
        std::uint32_t result;
    } cases[] = {
        {"nor:size=1M,id=EF4014,uid=00000000000000000000000000000001", 0},
        {"none", 2},
        {"nor:size=1M,id=EF4014,uid=FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", 2},
        {"nor:size=1M,id=EF4014,uid=00000000000000000000000000000000", 2},
    };
    for (const auto& c : cases) {
        sim().set("chip", c.chip);
        // Each case starts from a UID of 0xAB bytes. A UID with differing bytes replaces it and
        // returns 0. An empty socket, or a UID of all 0xFF or all 0x00, returns 2 with one failure
        // line and leaves the UID as it was.
        std::ranges::fill(wusb.uid_bytes(), std::uint8_t{0xAB});
        EXPECT_EQ(run(cmd_read_uid), c.result) << c.chip;
        if (c.result == 0) {
            EXPECT_EQ(wusb.uid_bytes()[15], 0x01) << c.chip;
            continue;
        }
        EXPECT_EQ(messages(), std::vector<std::string>{"no chip in the socket"}) << c.chip;
        EXPECT_EQ(msglist.entry(0).kind, 1);
        EXPECT_EQ(wusb.uid_bytes()[0], 0xAB) << c.chip;
    }
}

// The application and option regions round-trip: app_buff comes back as 0x5C after being zeroed,
// and the option read equals the job block bytes.
TEST_F(ChipOperations, MaintenanceCodesRunTheirRegions)
{
    std::fill(app_buff.begin(), app_buff.end(), std::uint8_t{0x5C});
    EXPECT_EQ(run(cmd_write_app), 0u);
    std::fill(app_buff.begin(), app_buff.end(), std::uint8_t{0});
    EXPECT_EQ(run(cmd_read_app), 0u);
    EXPECT_EQ(app_buff[40000], 0x5C);
    EXPECT_EQ(run(cmd_write_app_option), 0u);
    EXPECT_EQ(run(cmd_read_app_option), 0u);
    EXPECT_TRUE(std::equal(wusb.bytes().begin(), wusb.bytes().end(), option1_buff.begin()));
    EXPECT_EQ(run(cmd_reset_to_app), 0u);
}

}  // namespace
}  // namespace vnt::test
