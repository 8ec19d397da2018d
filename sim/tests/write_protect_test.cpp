// Block protection as the simulated NOR chips enforce it: ignored erases
// and programs, and register writes under the lock rules.
#include <gtest/gtest.h>

#include "sim/chip.h"
#include "sim/tests/sim_host.h"

namespace vnt::sim::test {
namespace {

constexpr std::string_view w25q64jv = "nor:size=8M,id=EF4017,regs=3,cfg=000260,layout=W25Q_JV3";
constexpr std::uint32_t chip_size = 8u << 20;
constexpr std::uint32_t top_block = 0x7E0000;  // BP0 protects 7E0000-7FFFFF

// Bytes 32 to 34 of the command 6 reply hold the three register values.
bytes registers_of(sim_host& host)
{
    const bytes reply = host.chip_command(6, true);
    return bytes(reply.begin() + 32, reply.begin() + 35);
}

TEST(SimWriteProtect, ProtectedBlocksIgnoreProgramAndEraseWithoutError)
{
    sim_host host(std::string{w25q64jv});
    host.open_chip();
    const bytes data(32768, 0x5A);
    // The top block gets data before any protection is set.
    ASSERT_TRUE(is_pass(host.write_block(top_block, data, chip_size)));
    // From here the first register byte is 0x04, the BP0 of the note above.
    ASSERT_TRUE(host.sim.configure("regs", "04 02 60"));

    EXPECT_TRUE(is_pass(host.write_block(0, data, chip_size)));
    EXPECT_TRUE(is_pass(host.write_block(top_block + 32768, data, chip_size)));
    // The write to the protected block passes but leaves it 0xFF.
    EXPECT_EQ(host.read_block(top_block + 32768, chip_size), bytes(32768, 0xFF)) << "protected block programmed";

    // With a protected block in range the chip erase changes nothing, so block 0 keeps its data;
    // non-blank erase then clears only unprotected sectors.
    EXPECT_TRUE(is_pass(host.command({.end = chip_size, .total = chip_size, .object = 3})));
    EXPECT_EQ(host.read_block(0, chip_size), data) << "a chip erase with a protected block erased something";

    EXPECT_TRUE(is_pass(host.command({.end = chip_size, .total = chip_size, .object = 12})));
    EXPECT_EQ(host.read_block(0, chip_size), bytes(32768, 0xFF)) << "non-blank erase skips only protected sectors";
    EXPECT_EQ(host.read_block(top_block, chip_size), data);

    // Clearing the first byte lifts the protection, and the next chip erase clears the top block
    // too.
    ASSERT_TRUE(host.sim.configure("regs", "00 02 60"));
    EXPECT_TRUE(is_pass(host.command({.end = chip_size, .total = chip_size, .object = 3})));
    EXPECT_EQ(host.read_block(top_block, chip_size), bytes(32768, 0xFF));
}

TEST(SimWriteProtect, RegisterWritesFollowTheLockRules)
{
    struct lock_case {
        std::string_view chip;
        std::string_view regs;
        bool wp_low;
        bytes written;
        bytes after;
    };
    // Per case: starting registers, /WP level, bytes written with object 7 and bytes expected
    // after. With SRP0 the write lands only while /WP is high; with SRL, FV3's 9C and the CR's TB
    // bit the listed bytes stay.
    const lock_case cases[] = {
        {w25q64jv, "00 02 60", false, {0x1C, 0x02, 0x60}, {0x1C, 0x02, 0x60}},
        {w25q64jv, "9C 02 60", false, {0x00, 0x02, 0x60}, {0x00, 0x02, 0x60}},  // SRP0, /WP high
        {w25q64jv, "9C 02 60", true, {0x00, 0x02, 0x60}, {0x9C, 0x02, 0x60}},   // SRP0, /WP low
        {w25q64jv, "1C 03 60", false, {0x00, 0x02, 0x60}, {0x1C, 0x03, 0x60}},  // SRL
        {"nor:size=8M,regs=3,layout=W25Q_FV3", "9C 01 00", false, {0x00, 0x00, 0x00}, {0x9C, 0x01, 0x00}},
        {"nor:size=8M,regs=2,layout=MX25_CR", "04 08", false, {0x00, 0x00, 0x00}, {0x00, 0x08, 0x00}},  // OTP TB
    };
    for (const auto& c : cases) {
        sim_host host(std::string{c.chip});
        ASSERT_TRUE(host.sim.configure("regs", c.regs));
        ASSERT_TRUE(host.sim.configure("wp", c.wp_low ? "low" : "high"));
        host.open_chip();
        EXPECT_TRUE(is_pass(host.command({.object = 7, .params = {c.written[0], c.written[1], c.written[2]}})));
        EXPECT_EQ(registers_of(host), c.after) << c.chip << " " << c.regs;
    }
}

TEST(SimWriteProtect, StartValuesAndTheWholeChipSetting)
{
    sim_host host(std::string{w25q64jv});
    host.open_chip();
    EXPECT_EQ(registers_of(host), (bytes{0x00, 0x02, 0x60}));
    // configure rejects a fourth register byte, a non-hex digit and wp 1; protect all sets the
    // first byte to 0x1C.
    EXPECT_FALSE(host.sim.configure("regs", "00 02 60 00"));
    EXPECT_FALSE(host.sim.configure("regs", "0G"));
    EXPECT_FALSE(host.sim.configure("wp", "1"));
    ASSERT_TRUE(host.sim.configure("protect", "all"));
    EXPECT_EQ(registers_of(host), (bytes{0x1C, 0x02, 0x60}));

    // reset reads its settings through this lookup by name, nullopt meaning unset; the old
    // connection is replaced afterwards.
    const simulator::environment env = [](std::string_view name) -> std::optional<std::string> {
        if (name == "VNT561_SIM_CHIP")
            return std::string{w25q64jv};
        if (name == "VNT561_SIM_REGS")
            return "80 03 64";
        return std::nullopt;
    };
    ASSERT_TRUE(host.sim.reset(env));
    host.connection = *host.sim.open();
    host.open_chip();
    EXPECT_EQ(registers_of(host), (bytes{0x80, 0x03, 0x64}));
}

// On this layout power_up clears the second byte of 1C 01 00, but 9C 01 00 survives unchanged.
TEST(SimWriteProtect, PowerCycleReleasesOnlyTheLocksThatLastUntilPowerOff)
{
    auto traits = std::get<chip_traits>(parse_chip_params("nor:size=8M,regs=3,layout=W25Q_FV3"));
    chip c(traits);
    const std::array<std::uint8_t, 3> power_lock{0x1C, 0x01, 0x00}, permanent{0x9C, 0x01, 0x00};
    c.restore_registers(power_lock);
    c.power_up();
    EXPECT_EQ(c.registers(), (std::array<std::uint8_t, 3>{0x1C, 0x00, 0x00}));
    c.restore_registers(permanent);
    c.power_up();
    EXPECT_EQ(c.registers(), permanent);
}

}  // namespace
}  // namespace vnt::sim::test
