/*
 * Runs the command-line tool against the simulated programmer, choosing the chip and faults
 * through sim(), and checks exit statuses and printed lines. The cases cover ID and pin reads on a
 * wrong chip, an empty socket and an open pin. They also check the pin test before chip commands,
 * --pin-check against the option stored in the database header, refusal of commands a chip type
 * lacks before anything is sent, and a round trip of the security registers with a size check.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "core/globals.h"

namespace vnt::cli::test {
namespace {

// The register size of the default chip, which also appears in the size-mismatch message that the
// last test expects.
constexpr std::size_t secreg_bytes = 768;  // W25Q64JV

std::vector<std::uint8_t> pattern(std::size_t size, unsigned seed)
{
    // A fixed seed makes every run of a test produce the same bytes, so a seed names a pattern.
    std::mt19937 gen(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(gen());
    return bytes;
}

// The lines of a run that reached the programmer.
bool reached_programmer(const cli_result& r) { return contains(r.out, "download APP"); }

using ChipChecks = sim_test;

// An open pin n clears bit n-1 of the pin map, so pin 3 gives FF-04 = FB. A wrong chip ID fails
// read-id but not read-pins, whose status does not depend on the ID.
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
        // The fault set of each case replaces the previous one, and an empty string leaves no
        // fault.
        sim().set("faults", c.faults);
        const auto r = sim_cli({c.command});
        // The faults and command label each failure, and the full output follows for diagnosis.
        EXPECT_EQ(r.status, c.status) << c.faults << " " << c.command << "\n" << r.out << r.err;
        EXPECT_TRUE(contains(r.out, c.line)) << c.faults << " " << c.command << "\n" << r.out;
    }
}

// EEPROMs have no ID: the pin test before each command tells an empty socket.
// An I2C EEPROM works with its address pins 1-3 open (pin map F8).
TEST_F(ChipChecks, AnEmptySocketFailsEveryChipCommandWhileAChipOrOpenAddressPinsPass)
{
    // With address pins 1 to 3 open, the pin map is FF-07 = F8. A size of 0 marks the flash chip,
    // which is run with uid alone.
    const struct {
        const char* device;
        std::size_t size;
        const char* faults;
        int status;
        const char* line;
    } sockets[] = {
        {"AT24C256", 32768, "", 0, "result: 0\n"},
        {"AT24C256", 32768, "open-pin pin=1; open-pin pin=2; open-pin pin=3", 0, "result: 0\n"},
        {"AT24C256", 32768, "no-chip", 1, "Read pins = Fail！\nno chip in the socket\n"},
        {"AT24C256", 32768, "open-pin pin=5", 1, "pin map: EF\npins without contact: 5\n"},
        {"AT93C46 X8", 128, "", 0, "result: 0\n"},
        {"AT93C46 X8", 128, "no-chip", 1, "Read pins = Fail！\nno chip in the socket\n"},
        {"W25Q64JV", 0, "", 0, "UID: "},
        {"W25Q64JV", 0, "no-chip", 1, "no chip in the socket\n"},
    };
    for (const auto& socket : sockets) {
        sim().set("chip", socket.device);
        sim().set("faults", socket.faults);
        // A file is written for every socket, and for the size-0 flash chip it is empty and
        // unused.
        write_file(file("image.bin"), random_bytes(socket.size, 5));
        // Erased first, so that the blank check passes on a chip.
        const std::vector<std::vector<std::string>> commands =
            socket.size == 0 ? std::vector<std::vector<std::string>>{{"uid"}}
                             : std::vector<std::vector<std::string>>{{"erase"},
                                                                     {"blank"},
                                                                     {"program", file("image.bin").string()},
                                                                     {"read", file("back.bin").string()}};
        // Each command is a separate run of the tool, and each must give the socket's expected
        // status and line.
        for (const auto& command : commands) {
            // run_tool is called with the full arguments, so each run names --app-dir, --sim and
            // its --device explicitly.
            std::vector<std::string> args{"--app-dir", app_dir().string(), "--sim", "--device", socket.device};
            args.insert(args.end(), command.begin(), command.end());
            const auto r = run_tool(args);
            EXPECT_EQ(r.status, socket.status) << socket.device << " " << socket.faults << " " << command[0] << "\n"
                                               << r.out << r.err;
            EXPECT_TRUE(contains(r.out, socket.line))
                << socket.device << " " << socket.faults << " " << command[0] << "\n"
                << r.out;
        }
    }
}

// --pin-check sets the option for one run; the stored option (the Options
// box, byte 78 of the database header) is the default and stays as it is.
TEST_F(ChipChecks, PinCheckChoosesThePinTestForOneRun)
{
    // The stored option 1 with no choice fails on the empty socket, "off" lets the run pass, and
    // "on" makes it fail even with 0 stored.
    const struct {
        std::uint8_t stored;
        const char* choice;  // nullptr: none given
        int status;
    } cases[] = {
        {1, nullptr, 1},
        {1, "off", 0},
        {0, nullptr, 0},
        {0, "on", 1},
    };
    const fs::path database = app_dir() / "device" / "vanto32.dev";
    sim().set("chip", "AT24C256");
    sim().set("faults", "no-chip");
    for (const auto& c : cases) {
        {
            // Byte 78 is rewritten in place before each case, and the inner scope closes the file
            // before the tool reads it.
            std::fstream header(database, std::ios::in | std::ios::out | std::ios::binary);
            header.seekp(78);
            header.put(static_cast<char>(c.stored));
        }
        std::vector<std::string> args{"--app-dir", app_dir().string(), "--sim", "--device", "AT24C256"};
        if (c.choice != nullptr)
            args.insert(args.end(), {"--pin-check", c.choice});
        args.push_back("blank");
        // The trace records what is sent, so the job block can be checked afterward. It is cleared
        // at once so that later runs are not traced.
        sim().set("trace", file("trace.txt").string());
        const auto r = run_tool(args);
        sim().set("trace", "");
        const std::string label = std::to_string(c.stored) + " " + (c.choice != nullptr ? c.choice : "-");
        EXPECT_EQ(r.status, c.status) << label << "\n" << r.out << r.err;
        EXPECT_EQ(contains(r.out, "no chip in the socket"), c.status != 0) << label << "\n" << r.out;
        const auto job = last_job_block(file("trace.txt"));
        ASSERT_EQ(job.size(), 2048u) << label;
        // Byte 84 of the last 2048-byte job block sent is 1 exactly in the cases where the pin
        // test ran and failed.
        EXPECT_EQ(job[84], c.status != 0 ? 1 : 0) << label;
        // After the run, the value from check_pins() is back at the stored option, so the one-run
        // choice does not leak.
        EXPECT_EQ(wusb.check_pins(), c.stored) << label << ": the option is back";
        EXPECT_EQ(read_file(database)[78], c.stored) << label << ": the stored option is unchanged";
    }
}

TEST_F(ChipChecks, CommandsTheChipTypeLacksAreRefusedWithoutSendingAnything)
{
    // Each refusal must give status 1, name the chip and command on the error stream, and reach no
    // programmer.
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
    // --lang zh gives the same refusal in Chinese.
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
    // The file read back must match the written registers byte for byte.
    EXPECT_TRUE(read_file(file("back.bin")) == registers);
}

TEST_F(ChipChecks, ASecurityRegisterFileOfTheWrongSizeIsRefused)
{
    // A 100-byte file against the chip's 768 bytes must be refused before anything reaches the
    // programmer.
    write_file(file("short.bin"), pattern(100, 1));
    const auto r = sim_cli({"write-secreg", file("short.bin").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "the security-register file holds 100 bytes; the chip's registers hold 768")) << r.err;
    EXPECT_FALSE(reached_programmer(r));
}

}  // namespace
}  // namespace vnt::cli::test
