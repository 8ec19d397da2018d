#include "files/image_commands.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>

#include "core/globals.h"
#include "core/stop_request.h"
#include "core/tests/file_size_limit.h"
#include "files/image_rules.h"
#include "temp_dir.h"

namespace vnt {
namespace {

constexpr std::uint32_t mib = 1u << 20;

// Selects a chip the way device selection would and cleans the image after.
class ImageCommands : public ::testing::Test {
protected:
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
    EXPECT_EQ(UserBuff[mib], 0xFF);
    EXPECT_EQ(wusb.prog_len(), mib);
    EXPECT_EQ(r.file_sum_text, "0010 0000H");
    EXPECT_EQ(r.buffer_sum_text, "6FA0 0000H");  // 1 MiB of 1 + 7 MiB of 0xFF
    EXPECT_EQ(wusb.flash_sum(), 0x00100000u + 7 * mib * 0xFFu);
    const log_lines expected{
        {log_colour::ok, "load File Size= 0x0010 0000"},
        {log_colour::warning,
         "The file size is inconsistent with the buffer.\nPlease save the file again before loading a new one !"},
    };
    EXPECT_EQ(r.log, expected);
}

TEST_F(ImageCommands, AllFilesFilterPicksTheReaderByTheEnding)
{
    select_chip(chip_i2c_eeprom, 65536);
    const std::string hex = ":020000040000FA\r\n:03010000010203F6\r\n:00000001FF\r\n";
    const auto r = OpenfileBinHex(dir_.file("image.HeX", hex), filter_all);
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(r.log.front(), (log_line{log_colour::ok, "loadFile Size = 0x0000 0103"}));
    EXPECT_EQ(UserBuff[0x102], 3);
    EXPECT_EQ(wusb.prog_len(), 4096u);

    const auto as_binary = OpenfileBinHex(dir_.file("image.hex.txt", hex), filter_all);
    EXPECT_EQ(as_binary.length, hex.size());
    EXPECT_EQ(UserBuff[0], ':');
}

TEST_F(ImageCommands, FailuresAreReportedInRedAndLeaveABlankImage)
{
    select_chip(chip_spi_nor, 65536);
    std::fill_n(UserBuff.begin(), 65536, 0x00);

    const auto empty = OpenfileBinHex(dir_.file("empty.bin", ""), filter_bin);
    EXPECT_FALSE(empty.loaded);
    EXPECT_EQ(empty.log, (log_lines{{log_colour::ng, "loadFile = fail !"}}));
    EXPECT_TRUE(std::all_of(UserBuff.begin(), UserBuff.begin() + 65536, [](auto b) { return b == 0xFF; }));

    const auto bad = OpenfileBinHex(dir_.file("bad.hex", ":03010000010203F6\n:0301030004Z506EA\n"), filter_hex);
    EXPECT_FALSE(bad.loaded);
    EXPECT_TRUE(bad.data_file.empty());
    const log_lines expected{{log_colour::ng, "HEX line 2: not a hexadecimal digit"},
                             {log_colour::ng, "loadFile = fail !"}};
    EXPECT_EQ(bad.log, expected);

    set_job_language(1);
    const auto missing = OpenfileBinHex(dir_ / "missing.bin", filter_bin);
    EXPECT_EQ(missing.log, (log_lines{{log_colour::ng, "加载文件 = 失败 !"}}));
}

TEST_F(ImageCommands, AFileLargerThanTheChipIsAnErrorButStaysLoaded)
{
    select_chip(chip_spi_nor, 65536, 256);
    const auto r = OpenfileBinHex(dir_.file("big.bin", std::string(65536 + 512, '\x02')), filter_bin);
    ASSERT_TRUE(r.loaded);
    EXPECT_FALSE(r.fits);
    EXPECT_EQ(r.log.back(), (log_line{log_colour::ng, "The file exceeds the chip storage space !"}));
    EXPECT_EQ(UserBuff[65536 + 511], 2);
    EXPECT_EQ(wusb.prog_len(), 65536u);

    const auto exact = OpenfileBinHex(dir_.file("exact.bin", std::string(65536 + 256, '\x02')), filter_bin);
    EXPECT_TRUE(exact.fits);
    EXPECT_EQ(exact.log.size(), 1u);  // the size matches chip + security area: no warning
}

TEST_F(ImageCommands, HexDataPastTheChipDoesNotFitWhereverItStandsInTheFile)
{
    select_chip(chip_i2c_eeprom, 256);
    const struct {
        const char* name;
        std::string hex;
        bool fits;
    } cases[] = {
        {"inside", ":0100FF0001FF\r\n:00000001FF\r\n", true},
        {"past the end", ":0101000001FE\r\n:00000001FF\r\n", false},
        // The image length comes from the last record, which lies inside.
        {"past the end, then inside", ":0101000001FE\r\n:0100000001FE\r\n:00000001FF\r\n", false},
    };
    for (const auto& c : cases) {
        const auto r = OpenfileBinHex(dir_.file("image.hex", c.hex), filter_hex);
        ASSERT_TRUE(r.loaded) << c.name;
        EXPECT_EQ(r.fits, c.fits) << c.name;
        EXPECT_EQ(r.log.back().colour == log_colour::ng, !c.fits) << c.name;
    }
}

TEST_F(ImageCommands, SavesHexWithTheRightNameAndBinaryWithTheSecurityArea)
{
    select_chip(chip_spi_nor, 4 * mib, 768, 1);
    UserBuff[4 * mib + 767] = 0x07;

    const auto hex = SavefileBinHex(dir_ / "typed", filter_hex);
    EXPECT_TRUE(hex.saved());
    EXPECT_EQ(hex.path, dir_ / "typed.hex");
    EXPECT_EQ(hex.log, (log_lines{{log_colour::ok, "Savefile size= 0040 0300"}}));
    EXPECT_EQ(testing::read_all(dir_ / "typed.hex").substr(0, 17), ":020000040000FA\r\n");

    EXPECT_EQ(SavefileBinHex(dir_ / "image.bin", filter_hex).path, dir_ / "image.bin");

    const auto bin = SavefileBinHex(dir_ / "chip", filter_all);
    EXPECT_EQ(bin.path, dir_ / "chip.bin");
    EXPECT_EQ(bin.log, (log_lines{{log_colour::ok, "Save file size= 0040 0300"}}));
    EXPECT_EQ(std::filesystem::file_size(bin.path), 4195072u);

    EXPECT_EQ(userDataCheckSum(), "<Flash: 0000 0000H> <Security Registres: 0000 0007H>");
    EXPECT_EQ(wusb.secreg_sum(), 7u);
    wusb.set_secreg_on(0);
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
            EXPECT_EQ(r.log, (log_lines{{log_colour::ng, "Save file = fail ! " + name + ": No such file or directory"}}))
                << size << " " << filter;
        }
    }
    wusb.set_language(1);
    const auto chinese = save_image_file("/dev/null", false);
    EXPECT_EQ(chinese.log, (log_lines{{log_colour::ng, "保存文件 = 失败 ! /dev/null: 这是设备，不是普通文件"}}));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST_F(ImageCommands, ASaveThatBreaksOffKeepsTheOldFile)
{
    select_chip(chip_spi_nor, 4 * mib);
    std::fill_n(UserBuff.begin(), 4 * mib, 0x5A);
    const std::string old_content = "the old image";
    for (const bool hex : {false, true}) {
        const std::string name = hex ? "image.hex" : "image.bin";
        const auto path = dir_ / name;
        const auto kept = [&](const std::string& cause) {
            EXPECT_EQ(testing::read_all(path), old_content) << cause << " " << hex;
            // Nothing but the old file is left in the folder.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1)
                << cause << " " << hex;
        };
        for (const auto how : testing::broken_saves) {
            dir_.file(name, old_content);
            const int status = testing::save_past_limit(how, mib, [&] { return save_image_file(path, hex).saved(); });
            EXPECT_EQ(status, testing::broken_status(how)) << testing::name_of(how) << " " << hex;
            kept(testing::name_of(how));
        }
        const int stopped = testing::in_child([&] {
            request_stop(SIGINT);
            const log_lines said{{log_colour::ng, "Save file = fail ! " + path.string() + ": Operation canceled"}};
            return save_image_file(path, hex).log == said ? 1 : 0;
        });
        EXPECT_EQ(stopped, 1) << hex;
        kept("stop request");
        std::filesystem::remove(path);
    }
}

TEST_F(ImageCommands, ASaveReplacesTheFileUnderExactlyTheNameGiven)
{
    select_chip(chip_spi_nor, 65536);
    std::fill_n(UserBuff.begin(), 65536, 0x11);
    const auto path = dir_.file("image", "old");
    const auto r = save_image_file(path, false);
    ASSERT_TRUE(r.saved());
    EXPECT_EQ(r.path, path);
    EXPECT_EQ(testing::read_all(path), std::string(65536, '\x11'));
}

}  // namespace
}  // namespace vnt
