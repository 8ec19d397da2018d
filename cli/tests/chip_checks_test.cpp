#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace vnt::cli::test {
namespace {

constexpr std::size_t secreg_bytes = 768;  // W25Q64JV

std::vector<std::uint8_t> pattern(std::size_t size, unsigned seed)
{
    std::mt19937 gen(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(gen());
    return bytes;
}

// The lines of a run that reached the programmer.
bool reached_programmer(const cli_result& r) { return contains(r.out, "download APP"); }

using ChipChecks = sim_test;

TEST_F(ChipChecks, ReadIdAndReadPinsFailOnAWrongChipAnEmptySocketOrAnOpenPin)
{
    const struct {
        const char* faults;
        const char* command;
        int status;
        const char* line;
    } cases[] = {
        {"", "read-id", 0, "Read chip ID: 00EF 4017, Librarb chip ID: 00EF 4017\n"},
        {"chip-id value=EF4018", "read-id", 1, "Read chip ID: 00EF 4018, Librarb chip ID: 00EF 4017\n"},
        {"no-chip", "read-id", 1, "no chip ID could be read: the socket is empty or a pin has no contact\n"},
        {"open-pin pin=3", "read-id", 1, "Read chip ID: 00FF FFFE, Librarb chip ID: 00EF 4017\n"},
        {"", "read-pins", 0, "pin map: FF\n"},
        {"chip-id value=EF4018", "read-pins", 0, "pin map: FF\n"},
        {"no-chip", "read-pins", 1, "pin map: 08\nno chip in the socket\n"},
        {"open-pin pin=3", "read-pins", 1, "pin map: FB\npins without contact: 3\n"},
    };
    for (const auto& c : cases) {
        sim().set("faults", c.faults);
        const auto r = sim_cli({c.command});
        EXPECT_EQ(r.status, c.status) << c.faults << " " << c.command << "\n" << r.out << r.err;
        EXPECT_TRUE(contains(r.out, c.line)) << c.faults << " " << c.command << "\n" << r.out;
    }
}

TEST_F(ChipChecks, CommandsTheChipTypeLacksAreRefusedWithoutSendingAnything)
{
    const struct {
        const char* device;
        const char* command;
        const char* line;
    } cases[] = {
        {"AT24C02", "read-id", "the selected chip AT24C02 has no chip ID; nothing was sent"},
        {"AT24C02", "uid", "the selected chip AT24C02 has no unique ID; nothing was sent"},
        {"AT93C46 X8", "read-id", "the selected chip AT93C46 X8 has no chip ID; nothing was sent"},
        {"AT24C02", "read-config", "the selected chip AT24C02 has no configuration registers; nothing was sent"},
        {"AT24C02", "write-secreg", "the selected chip AT24C02 has no security registers; nothing was sent"},
    };
    for (const auto& c : cases) {
        const auto r = sim_cli({"--device", c.device, c.command});
        EXPECT_EQ(r.status, 1) << c.command;
        EXPECT_TRUE(contains(r.err, c.line)) << r.err;
        EXPECT_FALSE(reached_programmer(r)) << r.out;
    }
    const auto zh = sim_cli({"--lang", "zh", "--device", "AT24C02", "read-id"});
    EXPECT_TRUE(contains(zh.err, "所选芯片 AT24C02 没有芯片ID，未发送任何命令")) << zh.err;
}

TEST_F(ChipChecks, SecurityRegistersWrittenFromAFileReadBackTheSame)
{
    const auto registers = pattern(secreg_bytes, 7);
    write_file(file("secreg.bin"), registers);
    auto r = sim_cli({"write-secreg", file("secreg.bin").string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    r = sim_cli({"read-secreg", file("back.bin").string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(read_file(file("back.bin")) == registers);
}

TEST_F(ChipChecks, ASecurityRegisterFileOfTheWrongSizeIsRefused)
{
    write_file(file("short.bin"), pattern(100, 1));
    const auto r = sim_cli({"write-secreg", file("short.bin").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "the security-register file holds 100 bytes; the chip's registers hold 768")) << r.err;
    EXPECT_FALSE(reached_programmer(r));
}

}  // namespace
}  // namespace vnt::cli::test
