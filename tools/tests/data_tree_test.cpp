/*
 * Runs write_device_files, write_sound_files and write_firmware_files against a scratch folder
 * named after the current test, so tests never share files. Each device test writes the fixture
 * header plus some rows as chips.csv beside a two-layout registers.txt, generates into root/tree,
 * and inspects tree/device and tree/Config. The tests check that a refused table leaves earlier
 * output byte for byte as it was, that .cfg files of layouts no chip uses are dropped while other
 * files stay, and that a missing input or a file standing where a folder belongs comes back as
 * errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/data_tree.h"

namespace vnt {
namespace {

namespace fs = std::filesystem;

const std::string header =
    "manufacturer,name,package,family,jedec_id,id_cmd,size_bytes,voltage_tenths,pins,"
    "page_size,spare_size,block_size,status_regs,has_secreg,secreg_size,reg_layout\n";
// Uses layout ONE only, so one generation should produce one.cfg and no two.cfg.
const std::string default_row = "Winbond,W25Q64JV,SOP8,1,EF4017,9F,8388608,33,8,,,,1,1,768,ONE\n";
// Two layouts of one register each, written to one.cfg and two.cfg when some chip uses them.
const std::string layouts =
    "layout ONE one.cfg\n  00 SRP0 SEC TB BP2 BP1 BP0 WEL BUSY\n"
    "layout TWO two.cfg\n  00 SRWD QE BP3 BP2 BP1 BP0 WEL WIP\n";

class DataTree : public testing::Test {
protected:
    void SetUp() override
    {
        // The test name in the folder keeps each test's files apart.
        root_ = fs::path(testing::TempDir()) /
                ("vnt_data_tree_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears anything a previous run left behind.
        fs::remove_all(root_);
        fs::create_directories(root_);
        write(root_ / "registers.txt", layouts);
    }
    void TearDown() override { fs::remove_all(root_); }

    static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Returns the generator's error list; an empty list means it wrote the tree.
    std::vector<std::string> generate(const std::string& rows)
    {
        write(root_ / "chips.csv", header + rows);
        return write_device_files(root_ / "chips.csv", root_ / "registers.txt", root_ / "tree");
    }

    fs::path root_;
};

TEST_F(DataTree, ABadTableLeavesTheTreeAsItWas)
{
    ASSERT_TRUE(generate(default_row).empty());
    const auto database = read(root_ / "tree/device/vanto32.dev");
    const auto config = read(root_ / "tree/Config/one.cfg");
    // One chip gives the 12288-byte area before the device table plus one 128-byte record.
    ASSERT_EQ(database.size(), 12288u + 128u);

    const auto errors =
        generate(default_row + "Winbond,W25Q32JV,SOP8,1,EF4016,9F,4194304,33,8,,,,1,1,768,TWO\n" + default_row);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("line 4 (Winbond W25Q64JV): duplicate name"), std::string::npos) << errors[0];
    // The refused run rewrote nothing, and two.cfg, which the W25Q32JV row would have needed,
    // never appeared.
    EXPECT_EQ(read(root_ / "tree/device/vanto32.dev"), database);
    EXPECT_EQ(read(root_ / "tree/Config/one.cfg"), config);
    EXPECT_FALSE(fs::exists(root_ / "tree/Config/two.cfg"));
}

TEST_F(DataTree, DropsDescriptionsOfLayoutsNoChipUsesAnyMore)
{
    ASSERT_TRUE(generate(default_row + "Macronix,MX25L6445E,SOP8,1,C22017,9F,8388608,33,8,,,,1,1,512,TWO\n").empty());
    EXPECT_TRUE(fs::exists(root_ / "tree/Config/two.cfg"));
    // A file that is no layout's description must survive the next generation.
    write(root_ / "tree/Config/notes.txt", "kept");
    // TWO is still defined in registers.txt but no chip uses it now, so its two.cfg goes.
    ASSERT_TRUE(generate(default_row).empty());
    EXPECT_FALSE(fs::exists(root_ / "tree/Config/two.cfg"));
    EXPECT_TRUE(fs::exists(root_ / "tree/Config/one.cfg"));
    EXPECT_TRUE(fs::exists(root_ / "tree/Config/notes.txt"));
}

TEST_F(DataTree, ReportsInputsAndTargetsItCannotUse)
{
    // A missing table gives exactly one error, and it names the file.
    const auto missing = write_device_files(root_ / "absent.csv", root_ / "registers.txt", root_ / "tree");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find("absent.csv"), std::string::npos);

    // A regular file where the output folder should be, so creating folders under it fails.
    write(root_ / "blocked", "a file where a folder should be");
    EXPECT_FALSE(write_sound_files(root_ / "blocked").empty());
    EXPECT_FALSE(write_firmware_files(root_ / "blocked" / "Core").empty());
}

}  // namespace
}  // namespace vnt
