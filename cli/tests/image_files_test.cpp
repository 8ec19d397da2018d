/*
 * Runs the command-line tool against the simulated programmer with image files that are too large,
 * empty, missing or damaged, and with save targets it cannot use, and expects each to be refused
 * with status 1 and a specific message. reached_programmer treats the "download APP" line on
 * standard output as the sign that a run got as far as the programmer, so every refusal must leave
 * that line out. The damaged-HEX test snapshots the wire bytes, the image buffer and the object
 * path before its runs and compares them after, so a failed load must leave that shared global
 * state untouched.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "core/globals.h"

namespace vnt::cli::test {
namespace {

// 8u << 20 is 8388608 bytes, and with the 768 register bytes a whole image is 8389376 bytes, the
// largest size the tests here accept.
constexpr std::size_t chip_bytes = 8u << 20;  // W25Q64JV
constexpr std::size_t secreg_bytes = 768;

// Only standard output is searched; error text arrives in r.err and is checked on its own.
bool reached_programmer(const cli_result& r) { return contains(r.out, "download APP"); }

using ImageFiles = sim_test;

TEST_F(ImageFiles, AnImageThatDoesNotFitTheChipIsAnErrorAndNothingIsSent)
{
    // 8389377 bytes, one more than the chip plus its registers, so the size alone must get it
    // rejected.
    write_file(file("big.bin"), std::vector<std::uint8_t>(chip_bytes + secreg_bytes + 1, 0x00));
    // One byte past the chip and its registers, ahead of data that lies inside.
    std::ofstream(file("far.hex"))
        << ":0200000400807A\r\n:0103000001FB\r\n:020000040000FA\r\n:0100000001FE\r\n:00000001FF\r\n";
    // Every command that takes an image is tried with both the binary and the HEX form, six runs
    // in all, and each must stop before anything is sent.
    for (const char* name : {"big.bin", "far.hex"}) {
        for (const char* command : {"program", "verify", "auto"}) {
            const auto r = sim_cli({command, file(name).string()});
            EXPECT_EQ(r.status, 1) << name << " " << command;
            EXPECT_TRUE(contains(r.err, "the image does not fit the chip and its security registers; nothing was sent"))
                << r.err;
            EXPECT_FALSE(reached_programmer(r)) << r.out;
        }
    }
}

TEST_F(ImageFiles, AnImageThatCannotBeLoadedSaysWhy)
{
    // The zero-length file exists and is a regular file, so its size is the only reason left to
    // refuse it.
    write_file(file("empty.bin"), {});
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {file("missing.bin").string(), ": no such file"},
        {file("").string(), ": it is a folder, not a file"},
        {file("empty.bin").string(), ": the file is empty"},
    };
    for (const auto& c : cases) {
        const auto r = sim_cli({"program", c.path});
        EXPECT_EQ(r.status, 1) << c.path;
        // The message is the full path followed straight by the reason, which itself begins with
        // ': '.
        EXPECT_TRUE(contains(r.err, "cannot load the image file " + c.path + c.reason)) << r.err;
        EXPECT_FALSE(reached_programmer(r)) << r.out;
    }
}

TEST_F(ImageFiles, AnImageThatIsNotWholeChangesNeitherTheBufferNorTheJob)
{
    // Choosing the chip first fills the job and the buffer, so the snapshots below hold real
    // content that a failed load could change.
    ASSERT_EQ(cli({"devices", "W25Q64JV"}).status, 0);
    const std::vector<std::uint8_t> job(wusb.bytes().begin(), wusb.bytes().end());
    // Only the first 8389376 bytes of the buffer are compared, the span a whole image of this chip
    // fills.
    const std::vector<std::uint8_t> image(UserBuff.begin(), UserBuff.begin() + chip_bytes + secreg_bytes);
    const std::string object_path = ObjfilePath.data();
    // Whole records ahead of the damage, which must not reach the buffer.
    const std::string good = ":040000001122334452\r\n:04000400556677883E\r\n";
    const struct {
        const char* name;
        std::string content;
        const char* reason;
    } cases[] = {
        {"checksum.hex", good + ":0400080099AABBCC2B\r\n:00000001FF\r\n", "HEX line 3: wrong record checksum"},
        {"two.hex", good + ":0400080099AABBCC2A:00000001FF\r\n", "HEX line 3: text after the record's checksum"},
        {"cr.hex", good + "\r:0400080099AABBCC2A\rjunk\r", "HEX line 5: the record does not start with ':'"},
    };
    for (const auto& c : cases) {
        // Binary mode keeps the bare carriage returns exactly as written.
        std::ofstream(file(c.name), std::ios::binary) << c.content;
        const auto r = sim_cli({"program", file(c.name).string()});
        EXPECT_EQ(r.status, 1) << c.name;
        // The line-specific reason may appear on either stream, so both are searched.
        EXPECT_TRUE(contains(r.out + r.err, c.reason)) << r.out << r.err;
        EXPECT_TRUE(contains(r.err, "cannot load the image file " + file(c.name).string())) << r.err;
        EXPECT_FALSE(reached_programmer(r)) << r.out;
        // The two whole records ahead of the damage must not have reached the job, the buffer or
        // the object path.
        EXPECT_TRUE(std::ranges::equal(wusb.bytes(), job)) << c.name;
        EXPECT_TRUE(std::equal(image.begin(), image.end(), UserBuff.begin())) << c.name;
        EXPECT_EQ(ObjfilePath.data(), object_path) << c.name;
    }
}

TEST_F(ImageFiles, ReadSavesUnderExactlyTheNameGivenAndPrintsIt)
{
    // The name has no extension, so the test also shows that none is added.
    const auto r = sim_cli({"read", file("chip").string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "saved in " + file("chip").string() + "\n")) << r.out;
    // A read saves the chip and its registers together, 8388608 + 768 = 8389376 bytes.
    EXPECT_EQ(fs::file_size(file("chip")), chip_bytes + secreg_bytes);
    EXPECT_FALSE(fs::exists(file("chip.bin")));
}

TEST_F(ImageFiles, ReadIntoWhatIsNoFileOrAMissingFolderIsRefusedBeforeTheChipIsRead)
{
    // A named pipe gives a path that exists but is not a regular file, next to /dev/null as the
    // device case.
    ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {file("").string(), ": it is a folder, not a file"},
        {file("no/such/chip.bin").string(), ": the folder does not exist"},
        {"/dev/null", ": it is a device, FIFO or socket, not a regular file"},
        {file("fifo").string(), ": it is a device, FIFO or socket, not a regular file"},
    };
    // Each path must be refused before any chip read, so the programmer line must not appear.
    for (const auto& c : cases) {
        const auto r = sim_cli({"read", c.path});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(contains(r.err, "cannot save the image in " + c.path + c.reason)) << r.err;
        EXPECT_FALSE(reached_programmer(r)) << r.out;
    }
}

}  // namespace
}  // namespace vnt::cli::test
