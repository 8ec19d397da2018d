/*
 * Tests loading and saving chip images through the globals they share: the job wusb, the device
 * record devi, the image buffer UserBuff and the remembered path ObjfilePath. The fixture's
 * select_chip sets a chip as device selection would. TearDown blanks the used image and clears the
 * job and device, so each test starts from the same state. Load tests check which reader is
 * chosen, lengths, sums and log lines, and that a refused file changes nothing. Save tests check
 * names, sizes and error texts, and that a broken or stopped save leaves the old file in place.
 */
#include "files/image_commands.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/checksum.h"
#include "core/globals.h"
#include "core/stop_request.h"
#include "core/tests/child_process.h"
#include "core/tests/external_program.h"
#include "core/tests/file_size_limit.h"
#include "files/image_rules.h"
#include "temp_dir.h"

namespace vnt {
namespace {

constexpr std::uint32_t mib = 1u << 20;

// Selects a chip the way device selection would and cleans the image after.
class ImageCommands : public ::testing::Test {
protected:
    // Mirrors the chip parameters into both devi and wusb and sets the program length to the whole
    // chip. used_ keeps the largest chip-plus-security extent so TearDown blanks all of it.
    void select_chip(std::uint8_t type, std::uint32_t size, std::uint32_t secreg_size = 0, std::uint8_t secreg_on = 0)
    {
        devi.set_chip_type(type);
        devi.set_chip_size(size);
        devi.set_secreg_size(secreg_size);
        wusb.set_chip_type(type);
        wusb.set_chip_size(size);
        wusb.set_secreg_size(secreg_size);
        wusb.set_secreg_on(secreg_on);
        wusb.set_prog_len(size);
        used_ = std::max<std::size_t>(used_, size + secreg_size);
    }
    void TearDown() override
    {
        std::fill_n(UserBuff.begin(), used_ + mib, 0);  // loads may pass the chip
        wusb.clear();
        sync_job_language();
        devi.clear();
    }

    testing::temp_dir dir_;
    std::size_t used_ = 0;
};

TEST_F(ImageCommands, SmallBinaryFileOnALargeChipWarnsAndLimitsTheProgramLength)
{
    select_chip(chip_spi_nor, 8 * mib);
    std::fill_n(UserBuff.begin() + mib, 16, 0x55);  // stale data past the file
    std::string content(mib, '\x01');
    const auto path = dir_.file("one.bin", content);

    const auto r = OpenfileBinHex(path, filter_bin);
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.data_file, path.string());
    EXPECT_EQ(std::string(ObjfilePath.data()), path.string().substr(0, 100));
    // The load fills the rest of the image with 0xFF, so the stale 0x55 written past the file is
    // gone.
    EXPECT_EQ(UserBuff[mib], 0xFF);
    EXPECT_EQ(wusb.prog_len(), mib);
    EXPECT_EQ(r.file_sum_text, "0010 0000H");
    EXPECT_EQ(r.buffer_sum_text, "6FA0 0000H");  // 1 MiB of 1 + 7 MiB of 0xFF
    // 1 MiB of 0x01 sums to 0x100000 and 7 MiB of 0xFF to 0x6F900000, together 0x6FA00000, the
    // value shown above as "6FA0 0000H".
    EXPECT_EQ(wusb.flash_sum(), 0x00100000u + 7 * mib * 0xFFu);
    // The size line comes first, then a warning because the file covers less than the buffer.
    const log_lines expected{
        {log_colour::ok, "load File Size= 0x0010 0000"},
        {log_colour::warning,
         "The file size is inconsistent with the buffer.\nPlease save the file again before loading a new one !"},
    };
    EXPECT_EQ(r.log, expected);
}

TEST_F(ImageCommands, TheReaderFollowsTheFilterTheNameOrTheFirstLine)
{
    select_chip(chip_i2c_eeprom, 65536);
    // HEX text with a segment-0 address record, three bytes at 0x0100 and an end record, so a HEX
    // read gives length 0x103.
    const std::string hex = ":020000040000FA\r\n:03010000010203F6\r\n:00000001FF\r\n";
    // Its first line is not a HEX record, so it is read as binary although a record follows.
    const std::string text = "; 0102\r\n:03010000010203F6\r\n";
    const log_line content_chose{log_colour::info, "The file starts with an Intel HEX record: read as HEX"};
    // hex says whether the file must be read as HEX. by_content says whether the first line,
    // rather than the filter or the name, made that choice, as the first log line shows.
    const struct {
        const char* name;
        std::string content;
        int filter;
        bool hex;
        bool by_content;
    } cases[] = {
        {"image.bin", hex, filter_bin, true, true},
        {"image.hex.txt", hex, filter_all, true, true},
        {"image.HeX", hex, filter_all, true, false},
        {"image.hex", hex, filter_bin, true, false},
        {"image.dat", hex, filter_hex, true, false},
        {"image.bin", text, filter_all, false, false},
        {"image.bin", hex.substr(0, 15), filter_bin, false, false},  // no line end after the first record
    };
    for (const auto& c : cases) {
        const auto r = OpenfileBinHex(dir_.file(c.name, c.content), c.filter);
        ASSERT_TRUE(r.loaded) << c.name << " " << c.filter;
        EXPECT_EQ(r.log.front() == content_chose, c.by_content) << c.name << " " << c.filter;
        // A HEX read ends after the highest written byte, 0x100 + 3; a binary read takes the whole
        // file.
        EXPECT_EQ(r.length, c.hex ? 0x103 : c.content.size()) << c.name << " " << c.filter;
        // HEX leaves byte 0 unwritten and blank, while binary puts the file's first character
        // there.
        EXPECT_EQ(UserBuff[0], c.hex ? 0xFF : c.content[0]) << c.name << " " << c.filter;
    }
    // Left by the last case, a 15-byte binary, which is rounded up to 4096 here.
    EXPECT_EQ(wusb.prog_len(), 4096u);
}

TEST_F(ImageCommands, FilesUpToTheEndOfTheSecurityRegistersLoad)
{
    select_chip(chip_spi_nor, 65536, 256);
    const auto exact = OpenfileBinHex(dir_.file("exact.bin", std::string(65536 + 256, '\x02')), filter_bin);
    ASSERT_TRUE(exact.loaded);
    EXPECT_EQ(exact.log.size(), 1u);  // the size matches chip + security area: no warning
    EXPECT_EQ(UserBuff[65536 + 255], 2);
    // The program length stays the chip size, although the file reached into the security
    // registers.
    EXPECT_EQ(wusb.prog_len(), 65536u);

    // Segment 1 with offset 0x00FF addresses 0x100FF, the last security byte, 65536 + 255.
    const auto last = OpenfileBinHex(dir_.file("last.hex", ":020000040001F9\r\n:0100FF0007F9\r\n"), filter_hex);
    ASSERT_TRUE(last.loaded);
    EXPECT_EQ(last.length, 65536u + 256);
    EXPECT_EQ(UserBuff[65536 + 255], 7);
}

// The job, the image buffer and the remembered file, as a load finds them.
struct load_state {
    std::vector<std::uint8_t> job{wusb.bytes().begin(), wusb.bytes().end()};
    std::vector<std::uint8_t> image{UserBuff.begin(), UserBuff.begin() + 2 * 65536};
    std::string object_path{ObjfilePath.data()};
    std::uint32_t device_size = DevicebuffSize;

    friend bool operator==(const load_state&, const load_state&) = default;
};

TEST_F(ImageCommands, ARefusedFileChangesNothingAndSaysWhy)
{
    select_chip(chip_spi_nor, 65536, 256);
    // An earlier good load leaves a remembered path and data that refused loads must keep.
    ASSERT_TRUE(OpenfileBinHex(dir_.file("old.bin", std::string(300, '\x5A')), filter_bin).loaded);
    UserBuff[65536 + 10] = 0x33;  // in the security registers
    const load_state before;
    const std::string too_big = "The file exceeds the chip storage space !";
    const struct {
        const char* name;
        std::optional<std::string> content;  // none: no such file
        std::string reason;
    } cases[] = {
        {"missing.bin", std::nullopt, "The file cannot be opened or read"},
        {"empty.bin", "", "The file is empty"},
        {"cut.hex", ":0301000001", "HEX line 1: the record is shorter than its byte count"},
        {"checksum.hex", ":03010000010203F6\r\n:03010300040506E0\r\n:00000001FF\r\n",
         "HEX line 2: wrong record checksum"},
        {"two.hex", ":03010000010203F6:00000001FF\r\n", "HEX line 1: text after the record's checksum"},
        {"text.hex", ":03010000010203F6\r\n\r\nline three\r\n", "HEX line 3: the record does not start with ':'"},
        {"nodata.hex", ":00000001FF\r\n", "The file holds no data records"},
        {"big.bin", std::string(65536 + 257, '\x02'), too_big},
        // One byte past the chip and its registers, ahead of data that lies inside.
        {"far.hex", ":020000040001F9\r\n:01010000FFFF\r\n:020000040000FA\r\n:0100000001FE\r\n:00000001FF\r\n", too_big},
    };
    for (const auto& c : cases) {
        const auto path = c.content ? dir_.file(c.name, *c.content) : dir_ / c.name;
        const auto r = OpenfileBinHex(path, filter_all);
        EXPECT_FALSE(r.loaded) << c.name;
        // fits is false only for the two size refusals; every other case fails on reading or
        // format.
        EXPECT_EQ(r.fits, c.reason != too_big) << c.name;
        EXPECT_EQ(r.log, (log_lines{{log_colour::ng, c.reason}, {log_colour::ng, "loadFile = fail !"}})) << c.name;
        EXPECT_TRUE(r.data_file.empty() && r.file_sum_text.empty() && r.buffer_sum_text.empty()) << c.name;
        // Checked after every case, so no refused file may have written part of its data first,
        // not even far.hex, whose later records fit.
        EXPECT_TRUE(load_state{} == before) << c.name;
    }
    set_job_language(1);
    const auto missing = OpenfileBinHex(dir_ / "missing.bin", filter_bin);
    EXPECT_EQ(missing.log, (log_lines{{log_colour::ng, "无法打开或读取文件"}, {log_colour::ng, "加载文件 = 失败 !"}}));
}

TEST_F(ImageCommands, HexFilesLoadAsObjcopyReadsThemWhateverTheLineEndsOrTheRecordOrder)
{
    if (!testing::installed("objcopy"))
        GTEST_SKIP() << "objcopy is not installed";
    select_chip(chip_i2c_eeprom, 65536);  // 24C512
    const log_line cut_warning{log_colour::warning, "no end-of-file record: the file may be cut"};
    // Each length is the highest address plus one: 0xFFFE + 2 = 0x10000 for the CR-only file, and
    // 0xFFF0 + 2 = 0xFFF2 when the top record comes first. cut marks a file without an end record.
    const struct {
        const char* name;
        std::string hex;
        std::uint32_t length;
        bool cut;
    } cases[] = {
        {"CR LF", ":040010001122334442\r\n:00000001FF\r\n", 0x14, false},
        {"CR only", ":040010001122334442\r:02FFFE00AABB9C\r:00000001FF\r", 0x10000, false},
        {"no end-of-file record", ":040010001122334442\r\n:02002000555534\r\n", 0x22, true},
        // The record at the top comes first: the length reaches it all the same.
        {"out of order", ":02FFF000AABBAA\r\n:040010001122334442\r\n:027FF0005566D4\r\n:00000001FF\r\n", 0xFFF2, false},
    };
    constexpr std::size_t lowest = 0x10;  // where every case starts
    for (const auto& c : cases) {
        // Blanked to 0x00 so the 0xFF checks below prove the loader itself fills the gaps and the
        // area around the data.
        std::fill_n(UserBuff.begin(), 65536, 0x00);
        const auto path = dir_.file("image.hex", c.hex);
        const auto r = OpenfileBinHex(path, filter_hex);
        ASSERT_TRUE(r.loaded) << c.name;
        EXPECT_EQ(r.length, c.length) << c.name;
        EXPECT_EQ(std::ranges::count(r.log, cut_warning), c.cut ? 1 : 0) << c.name;
        EXPECT_EQ(r.file_sum_text, checksum_text(byte_sum(std::span(UserBuff).first(c.length)))) << c.name;

        const auto reference = dir_ / "objcopy.bin";
        // With --gap-fill 0xFF, objcopy writes a binary starting at the lowest address, so it
        // lines up with the buffer at 0x10.
        ASSERT_TRUE(vnt::testing::run_program(
            {"objcopy", "-I", "ihex", "-O", "binary", "--gap-fill", "0xFF", path.string(), reference.string()}))
            << c.name;
        const std::string expected = testing::read_all(reference);
        ASSERT_EQ(lowest + expected.size(), c.length) << c.name;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), UserBuff.begin() + lowest,
                               [](char want, std::uint8_t got) { return static_cast<std::uint8_t>(want) == got; }))
            << c.name;
        const auto blank = [](std::uint8_t b) { return b == 0xFF; };
        EXPECT_TRUE(std::all_of(UserBuff.begin(), UserBuff.begin() + lowest, blank)) << c.name;
        EXPECT_TRUE(std::all_of(UserBuff.begin() + c.length, UserBuff.begin() + 65536, blank)) << c.name;
    }
}

TEST_F(ImageCommands, SavesHexWithTheRightNameAndBinaryWithTheSecurityArea)
{
    select_chip(chip_spi_nor, 4 * mib, 768, 1);
    UserBuff[4 * mib + 767] = 0x07;

    const auto hex = SavefileBinHex(dir_ / "typed", filter_hex);
    EXPECT_TRUE(hex.saved());
    EXPECT_EQ(hex.path, dir_ / "typed.hex");
    // 0x400300 is 4 MiB plus the 768 security bytes, counted because the area is on; 4194304 + 768
    // is the file size checked for the binary.
    EXPECT_EQ(hex.log, (log_lines{{log_colour::ok, "Savefile size= 0040 0300"}}));
    EXPECT_EQ(testing::read_all(dir_ / "typed.hex").substr(0, 17), ":020000040000FA\r\n");

    // A name that already has an extension keeps it, whatever the filter.
    EXPECT_EQ(SavefileBinHex(dir_ / "image.bin", filter_hex).path, dir_ / "image.bin");

    const auto bin = SavefileBinHex(dir_ / "chip", filter_all);
    EXPECT_EQ(bin.path, dir_ / "chip.bin");
    EXPECT_EQ(bin.log, (log_lines{{log_colour::ok, "Save file size= 0040 0300"}}));
    EXPECT_EQ(std::filesystem::file_size(bin.path), 4195072u);

    // With the security area on, the text gives separate sums: flash holds only zeros, and the
    // security sum is the single 0x07.
    EXPECT_EQ(userDataCheckSum(), "<Flash: 0000 0000H> <Security Registres: 0000 0007H>");
    EXPECT_EQ(wusb.secreg_sum(), 7u);
    wusb.set_secreg_on(0);
    // With the area off, there is one sum over the flash alone, and the security sum drops to 0.
    EXPECT_EQ(userDataCheckSum(), "0000 0000H");
    EXPECT_EQ(wusb.secreg_sum(), 0u);
}

TEST_F(ImageCommands, ASaveThatCannotBeWrittenSaysWhereAndWhy)
{
    // An empty image (no chip size yet) must fail like any other.
    for (const std::uint32_t size : {65536u, 0u}) {
        select_chip(chip_spi_nor, size);
        for (const int filter : {filter_bin, filter_hex}) {
            const auto r = SavefileBinHex(dir_ / "no" / "such" / "dir", filter);
            const std::string name = (dir_ / "no" / "such" / "dir").string() + (filter == filter_hex ? ".hex" : ".bin");
            EXPECT_FALSE(r.saved()) << size << " " << filter;
            EXPECT_EQ(r.log,
                      (log_lines{{log_colour::ng, "Save file = fail ! " + name + ": No such file or directory"}}))
                << size << " " << filter;
        }
    }
    wusb.set_language(1);
    // /dev/null exists but is a character device, which the save refuses; the message language
    // follows wusb.
    const auto chinese = save_image_file("/dev/null", false);
    EXPECT_EQ(chinese.log, (log_lines{{log_colour::ng, "保存文件 = 失败 ! /dev/null: 这是设备，不是普通文件"}}));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST_F(ImageCommands, ASaveThatBreaksOffKeepsTheOldFile)
{
    select_chip(chip_spi_nor, 4 * mib);
    // 4 MiB of data, more than the 1 MiB limit the broken saves run under.
    std::fill_n(UserBuff.begin(), 4 * mib, 0x5A);
    const std::string old_content = "the old image";
    for (const bool hex : {false, true}) {
        const std::string name = hex ? "image.hex" : "image.bin";
        const auto path = dir_ / name;
        // The old content, and a folder holding only that file, show that no temporary or partial
        // file was left.
        const auto kept = [&](const std::string& cause) {
            EXPECT_EQ(testing::read_all(path), old_content) << cause << " " << hex;
            // Nothing but the old file is left in the folder.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1)
                << cause << " " << hex;
        };
        // Each way in broken_saves runs the save with a one-MiB limit and must end with the status
        // broken_status gives for it; the old file is rewritten first.
        for (const auto how : testing::broken_saves) {
            dir_.file(name, old_content);
            const int status = testing::save_past_limit(how, mib, [&] { return save_image_file(path, hex).saved(); });
            EXPECT_EQ(status, testing::broken_status(how)) << testing::name_of(how) << " " << hex;
            kept(testing::name_of(how));
        }
        // The stop is requested before the save starts, so the save must fail as canceled and name
        // the path; the child returns 1 only when the log is exactly that.
        const int stopped = testing::in_child([&] {
            request_stop(SIGINT);
            const log_lines said{{log_colour::ng, "Save file = fail ! " + path.string() + ": Operation canceled"}};
            return save_image_file(path, hex).log == said ? 1 : 0;
        });
        EXPECT_EQ(stopped, 1) << hex;
        kept("stop request");
        // Removed so the next pass, under the other name, still finds a single file in the folder.
        std::filesystem::remove(path);
    }
}

TEST_F(ImageCommands, ASaveReplacesTheFileUnderExactlyTheNameGiven)
{
    select_chip(chip_spi_nor, 65536);
    std::fill_n(UserBuff.begin(), 65536, 0x11);
    // A name without an extension: save_image_file uses it as given and replaces the old content
    // with the 64 KiB image.
    const auto path = dir_.file("image", "old");
    const auto r = save_image_file(path, false);
    ASSERT_TRUE(r.saved());
    EXPECT_EQ(r.path, path);
    EXPECT_EQ(testing::read_all(path), std::string(65536, '\x11'));
}

}  // namespace
}  // namespace vnt
