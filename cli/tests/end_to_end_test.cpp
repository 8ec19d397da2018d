/*
 * Drives the tool end to end against the simulated programmer holding a W25Q64JV: program, verify,
 * read, auto, detect and info, plus the answers chosen on the command line for a wrong chip ID or
 * for pins without contact. Each test starts from a freshly reset simulator and a new copy of the
 * data. Settings that a run stores, such as the selected device, the language or a saved chip ID,
 * therefore carry over only between runs within one test. Results are checked through standard
 * output, standard error and the exit status.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/device_change.h"
#include "cli_fixture.h"
#include "core/app_dir.h"
#include "core/database.h"
#include "core/globals.h"

namespace vnt::cli::test {
namespace {

// 8u << 20 is 8388608 bytes, the W25Q64JV's 64 Mbit array.
constexpr std::size_t chip_bytes = 8u << 20;  // W25Q64JV
// An image of chip_bytes + secreg_bytes is 8389376 bytes, covering the array and the registers, so
// a read-back can equal it byte for byte.
constexpr std::size_t secreg_bytes = 768;     // its security registers, part of the image by default

// The fixed seed gives every test the same contents, so a failure repeats.
std::vector<std::uint8_t> random_image(std::size_t size) { return random_bytes(size, 561); }

using CliOnSimulator = sim_test;

TEST_F(CliOnSimulator, ProgramVerifyAndReadBackRoundTripTheImage)
{
    const auto image = random_image(chip_bytes + secreg_bytes);
    write_file(file("image.bin"), image);

    // The selection made here is remembered, so the verify and read runs that follow omit
    // --device.
    auto r = sim_cli({"--device", "W25Q64JV", "program", file("image.bin").string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "Program OK!\n"));
    EXPECT_TRUE(contains(r.out, "TIME: "));
    EXPECT_TRUE(r.out.ends_with("result: 0\n")) << r.out;

    r = sim_cli({"verify", file("image.bin").string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "Verify OK!\n"));

    r = sim_cli({"read", file("back.bin").string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(read_file(file("back.bin")) == image);

    // Verify really compares: one changed byte fails with its 1-based position.
    auto changed = image;
    // Offset 0x1234 is 4660, so the reported 1-based position is 4661, and the failure turns the
    // exit status into 1.
    changed[0x1234] ^= 0x01;
    write_file(file("changed.bin"), changed);
    r = sim_cli({"verify", file("changed.bin").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.out, "Verify Fail!\n"));
    EXPECT_TRUE(contains(r.out, "result: 4661\n")) << r.out;
}

TEST_F(CliOnSimulator, ReadWritesIntelHexWhenTheNameEndsInHex)
{
    write_file(file("image.bin"), random_image(chip_bytes + secreg_bytes));
    ASSERT_EQ(sim_cli({"program", file("image.bin").string()}).status, 0);
    // The upper-case .HEX ending still selects Intel HEX, whose records each begin with ':'.
    ASSERT_EQ(sim_cli({"read", file("back.HEX").string()}).status, 0);
    const auto hex = read_file(file("back.HEX"));
    ASSERT_FALSE(hex.empty());
    EXPECT_EQ(hex[0], ':');
    // And it loads back for a verify.
    EXPECT_EQ(sim_cli({"verify", file("back.HEX").string()}).status, 0);
}

TEST_F(CliOnSimulator, AutoWithTheDatabaseDefaultsPassesOnAGoodChip)
{
    write_file(file("image.bin"), random_image(chip_bytes + secreg_bytes));
    const auto r = sim_cli({"auto", file("image.bin").string()});
    // Both checks read 1 after the run, as set by the chip's database defaults, and auto still
    // passes on the simulated good chip.
    EXPECT_EQ(wusb.check_id(), 1);
    EXPECT_EQ(wusb.check_pins(), 1);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const char* line : {"Auto Program Start..\n", "Erase OK!\n", "Program OK!\n", "Verify OK!\n", "result: 0\n"})
        EXPECT_TRUE(contains(r.out, line)) << line << " in\n" << r.out;
    EXPECT_EQ(r.err, "");
    // Every message once and in order, then the elapsed time and the result;
    // blank check and writing the registers are not among the chip's default steps.
    // The firmware download lines come only when the programmer lacks the firmware.
    const auto start = r.out.find("Auto Program Start..\n");
    ASSERT_NE(start, std::string::npos) << r.out;
    const auto time = r.out.find("TIME: ", start);
    ASSERT_NE(time, std::string::npos) << r.out;
    // Requiring the exact text between the start line and TIME rules out any repeated, extra or
    // reordered step line.
    EXPECT_EQ(r.out.substr(start, time - start), "Auto Program Start..\nErase OK!\nProgram OK!\nVerify OK!\n");
    EXPECT_TRUE(r.out.substr(time).ends_with(" Sec\nresult: 0\n")) << r.out;
}

TEST_F(CliOnSimulator, WrongChipIdGetsTheAnswerGivenOnTheCommandLine)
{
    const struct {
        const char* answer;
        int status;
        const char* line;
    } cases[] = {
        {"abort", 1, "Read ID = Fail！\n"},
        {"skip", 0, "Erase OK!\n"},
        // The database holds an ID already, so the read one is not stored.
        {"save", 1, "the database already holds an ID; not saving\n"},
    };
    // The simulator reports EF4018 while the database holds EF4017, so each erase meets a mismatch
    // and the answer decides the outcome: abort fails at the ID, skip goes on and erases, and save
    // refuses because an ID is already stored.
    sim().set("faults", "chip-id value=EF4018");
    for (const auto& c : cases) {
        const auto r = sim_cli({"--on-id-mismatch", c.answer, "erase"});
        EXPECT_EQ(r.status, c.status) << c.answer << "\n" << r.out;
        EXPECT_TRUE(contains(r.out, "Read chip ID: 00EF 4018, Librarb chip ID: 00EF 4017\n")) << r.out;
        EXPECT_TRUE(contains(r.out, c.line)) << c.answer << "\n" << r.out;
    }
}

TEST_F(CliOnSimulator, SaveStoresTheReadIdWhenTheDatabaseHasNone)
{
    ASSERT_TRUE(set_app_dir(app_dir()));
    ASSERT_TRUE(app::start_up().device.applied);
    const auto chip = app::lookup_device("W25Q64JV").matches.at(0);
    device_def record = chip.record;
    // Zeroing the ID in a copy of the record and writing it into device_buff and the device file
    // leaves the database with no ID for this chip.
    record.set_chip_id(0);
    std::ranges::copy(record.bytes(), device_buff.begin() + chip.device_offset);
    ASSERT_EQ(SaveDeviceFile(), 0u);

    auto r = sim_cli({"--device", "W25Q64JV", "--on-id-mismatch", "save", "erase"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The lookup reads the in-process database after the run, which now holds the ID the simulator
    // reports.
    EXPECT_EQ(app::lookup_device("W25Q64JV").matches.at(0).record.chip_id(), 0xEF4017u);

    // Stored in the file: the next run, with the cautious default answer, finds no mismatch.
    r = sim_cli({"erase"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(contains(r.out, "Read chip ID"));
}

TEST_F(CliOnSimulator, PinsWithoutContactGetTheAnswerGivenOnTheCommandLine)
{
    // An open pin 3 makes the pin test fail on every try.
    sim().set("faults", "open-pin pin=3");
    write_file(file("image.bin"), random_image(4096));
    // Cancel stops at the pin test; retest gives up after its tries instead of looping.
    for (const char* answer : {"cancel", "retest"}) {
        const auto r = sim_cli({"--on-pins", answer, "auto", file("image.bin").string()});
        EXPECT_EQ(r.status, 1) << answer;
        EXPECT_TRUE(contains(r.out, "Read pins = Fail！\n")) << r.out;
        EXPECT_FALSE(contains(r.out, "Erase OK!")) << r.out;
    }
    const auto retest = sim_cli({"--on-pins", "retest", "auto", file("image.bin").string()});
    // A separate retest run checks the message that ends the retries.
    EXPECT_TRUE(contains(retest.out, "after 3 retests; cancelling\n")) << retest.out;
    // Ignore goes on to the chip, whose ID cannot be read through the open pin.
    const auto ignore = sim_cli({"--on-pins", "ignore", "auto", file("image.bin").string()});
    EXPECT_EQ(ignore.status, 1);
    // SKIP after the failure marks the pin test as ignored; status 1 then comes from the later
    // failure at the chip.
    EXPECT_TRUE(contains(ignore.out, "Read pins = Fail！SKIP\n")) << ignore.out;
}

TEST_F(CliOnSimulator, EmptySocketFailsWithTheResultValue)
{
    // With the socket emptied, the exact result value is left open; the test only requires that it
    // is not 0.
    sim().set("chip", "none");
    write_file(file("image.bin"), random_image(4096));
    const auto r = sim_cli({"auto", file("image.bin").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.out, "\nresult: ")) << r.out;
    EXPECT_FALSE(contains(r.out, "result: 0\n"));
}

TEST_F(CliOnSimulator, NoProgrammerFailsOnStandardError)
{
    // With the programmer unplugged, the failure goes to standard error instead of appearing among
    // the step messages on standard output.
    sim().set("plugged", "0");
    const auto r = sim_cli({"erase"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "vnt561-cli: no programmer answered")) << r.err;
}

TEST_F(CliOnSimulator, InfoPrintsTheProgrammerInformation)
{
    const auto r = sim_cli({"info"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "Software VNT561\n"));
    EXPECT_TRUE(contains(r.out, "Firmware Ver: ")) << r.out;
    EXPECT_TRUE(contains(r.out, "Memory Size: ")) << r.out;
}

TEST_F(CliOnSimulator, InfoWithoutAVersionReplyFailsWithAReason)
{
    const struct {
        const char* faults;
        const char* reason;
    } cases[] = {
        {"lost-reply on=version count=all", "the programmer did not answer the version query"},
        {"refuse on=version count=all",
         "the programmer's reply is not a version: characters 6-9 are not digit, dot, digit, digit"},
        {"pass-tail on=version count=all",
         "the programmer's reply is not a version: characters 6-9 are not digit, dot, digit, digit"},
    };
    // Each fault hits every version query, so the run never gets a good reply, prints no firmware
    // line and fails with the matching reason.
    for (const auto& c : cases) {
        sim().set("faults", c.faults);
        const auto r = sim_cli({"info"});
        EXPECT_EQ(r.status, 1) << c.faults << "\n" << r.out;
        EXPECT_TRUE(contains(r.err, c.reason)) << c.faults << "\n" << r.err;
        EXPECT_FALSE(contains(r.out, "Firmware Ver: ")) << c.faults << "\n" << r.out;
    }
}

TEST_F(CliOnSimulator, ChineseMessagesAreRemembered)
{
    // The language given once is kept: the next run without --lang still prints Chinese, and
    // --lang en switches back.
    auto r = sim_cli({"--lang", "zh", "erase"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "芯片型号: W25Q64JV\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "擦除成功！\n")) << r.out;
    EXPECT_TRUE(contains(r.out, " 秒\n")) << r.out;

    r = sim_cli({"blank"});
    EXPECT_TRUE(contains(r.out, "查空成功！\n")) << r.out;
    r = sim_cli({"--lang", "en", "blank"});
    EXPECT_TRUE(contains(r.out, "Blank OK!\n")) << r.out;
}

TEST_F(CliOnSimulator, DetectListsTheDevicesWithTheChipsId)
{
    // Detect prints the ID read from the chip, 00EF 4017, and lists the device that carries it.
    const auto r = sim_cli({"--device", "W25Q64JV", "detect"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "ID: 00EF 4017\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "W25Q64JV")) << r.out;
    EXPECT_FALSE(contains(r.out, "read ID = error!")) << r.out;
}

TEST_F(CliOnSimulator, DetectGivesUpOnAProgrammerThatNeverOpensTheChip)
{
    // The programmer refuses every chip initialisation, so detect reports the read error and
    // prints no ID line.
    sim().set("faults", "refuse on=init count=all");
    const auto r = sim_cli({"--device", "W25Q64JV", "detect"});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, "read ID = error!\n")) << r.out;
    EXPECT_FALSE(contains(r.out, "ID: ")) << r.out;
}

TEST_F(CliOnSimulator, SpiNandChipOpensWithTheDefaultsOfItsSelection)
{
    // The socket now holds the SPI NAND, and 1u << 20 makes a 1 MiB image.
    sim().set("chip", "W25N01GV");
    write_file(file("image.bin"), random_image(1u << 20));
    auto r = sim_cli({"--device", "W25N01GV", "erase"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // Restored at the next start as well.
    r = sim_cli({"program", file("image.bin").string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
}

}  // namespace
}  // namespace vnt::cli::test
