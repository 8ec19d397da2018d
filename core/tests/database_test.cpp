/*
 * Tests loading and saving of the device database and its companion files under the application
 * directory. LoadDeviceFile rejects any header or table that points outside the file, returns the
 * length loaded, and leaves device_file_length at 0 on damage. SaveDeviceFile writes back only the
 * database part, replaces the file whole, and refuses when nothing valid was loaded. LoadFile,
 * LoadNetFile and SaveFile are the generic reader and writer, and the companion loaders find Core
 * and Config files by the names in devi.
 */
#include "core/database.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "core/globals.h"
#include "core/tests/file_size_limit.h"
#include "database_fixture.h"

namespace vnt {
namespace {

using namespace vnt::testing;
namespace fs = std::filesystem;

std::string text_of(std::span<const std::uint8_t> field)
{
    return {field.begin(), std::ranges::find(field, std::uint8_t{0})};
}

// Three manufacturers; the third has twelve devices and its tenth is selected.
std::vector<std::uint8_t> three_makers_db()
{
    // The selected G9 is at table index 2 + 5 + 9 = 16.
    return make_database(
        {{"Alpha", numbered_devices("A", 2)}, {"Beta", numbered_devices("B", 5)}, {"Gamma", numbered_devices("G", 12)}},
        2, 9);
}

TEST(DeviceFile, LoadMakesTheRecordedSelectionCurrent)
{
    const temp_app_dir app;
    const auto file = three_makers_db();
    app.write(device_file_relative, file);

    // Returns the bytes loaded and copies the selected manufacturer and device into manuf and
    // devi.
    ASSERT_EQ(LoadDeviceFile(), file.size());
    EXPECT_EQ(device_file_length(), file.size());
    EXPECT_EQ(text_of(manuf.name()), "Gamma");
    EXPECT_EQ(text_of(devi.name()), "G9");
    EXPECT_EQ(fhead.sel_device_offset(), device_offset(2 + 5 + 9));
    EXPECT_TRUE(std::ranges::equal(std::span(device_buff).first(file.size()), file));
}

TEST(DeviceFile, SaveWritesHeaderAndExactlyTheDeviceTable)
{
    const temp_app_dir app;
    auto file = make_database({{"Big", numbered_devices("D", 1000)}});
    file.resize(file.size() + 500, 0xEE);  // trailing bytes are not part of the database
    app.write(device_file_relative, file);
    ASSERT_NE(LoadDeviceFile(), 0u);

    fhead.set_language(1);
    ASSERT_EQ(SaveDeviceFile(), 0u);

    const auto saved = read_file(app.path() / device_file_relative);
    // The 500 trailing bytes are not written back, and byte 68 carries the language set above.
    ASSERT_EQ(saved.size(), 140288u);
    EXPECT_EQ(saved[68], 1);
    // Every byte past the first 256 is the same as in the loaded file.
    EXPECT_TRUE(std::equal(saved.begin() + 256, saved.end(), file.begin() + 256));
}

TEST(DeviceFile, ASaveThatBreaksOffKeepsTheOldDatabase)
{
    const temp_app_dir app;
    const auto file = make_database({{"Big", numbered_devices("D", 1000)}});
    app.write(device_file_relative, file);
    ASSERT_NE(LoadDeviceFile(), 0u);
    fhead.set_language(1);
    // Each way of breaking off a save past a 65536-byte limit, which is below this database's
    // size, must leave the file on disk exactly as it was.
    for (const auto how : broken_saves) {
        const int status = save_past_limit(how, 65536, [] { return SaveDeviceFile() == 0; });
        EXPECT_EQ(status, broken_status(how)) << name_of(how);
        EXPECT_EQ(read_file(app.path() / device_file_relative), file) << name_of(how);
    }
    // After the broken attempts, an unhindered save still reports no failure.
    EXPECT_EQ(save_device_file(), std::nullopt);
}

TEST(DeviceFile, NeverOverwritesADatabaseThatDidNotLoad)
{
    const temp_app_dir app;
    std::vector<std::uint8_t> broken(300, 0x11);
    // A manufacturer count of 1000 cannot fit in a 300-byte file, so the load fails.
    edit_header(broken, [](fhead_def& h) { h.set_manuf_count(1000); });
    app.write(device_file_relative, broken);

    EXPECT_EQ(LoadDeviceFile(), 0u);
    EXPECT_EQ(SaveDeviceFile(), 1u);
    // The refused save names the path and ENODATA, and the file stays as it was.
    EXPECT_EQ(save_device_file(), (save_failure{app.path() / device_file_relative, ENODATA}));
    EXPECT_EQ(read_file(app.path() / device_file_relative), broken);
}

TEST(DeviceFile, ClearingLeavesNoByteOfAnyEarlierLoad)
{
    const temp_app_dir app;
    auto large = make_database({{"Big", numbered_devices("D", 1000)}});
    large.resize(large.size() + 500, 0xEE);
    std::vector<std::uint8_t> broken(device_buff_size, 0x11);  // fills the buffer, then fails its check
    // Loads a large file, then one that fills the buffer and fails its check, then a small valid
    // one, so stale bytes lie past the final length.
    for (const auto& file : {large, broken, three_makers_db()}) {
        app.write(device_file_relative, file);
        LoadDeviceFile();
    }
    ASSERT_NE(device_file_length(), 0u);

    // Clearing must zero the whole buffer, not just the last loaded length.
    clear_device_buffer();
    EXPECT_TRUE(std::ranges::all_of(device_buff, [](std::uint8_t b) { return b == 0; }));
}

TEST(DeviceFile, SelectionFromElsewhereIsTakenOnlyWhenItLiesInTheDatabase)
{
    const temp_app_dir app;
    const auto file = three_makers_db();
    app.write(device_file_relative, file);
    ASSERT_NE(LoadDeviceFile(), 0u);

    // The offsets point at Beta and at table index 3, which is B1 after Alpha's two devices.
    fhead.set_sel_manuf_offset(manuf_offset(1));
    fhead.set_sel_device_offset(device_offset(3));
    ASSERT_TRUE(copy_selected_records());
    EXPECT_EQ(text_of(manuf.name()), "Beta");
    EXPECT_EQ(text_of(devi.name()), "B1");

    // A device record starting 64 bytes before the end is refused, and devi keeps B1.
    fhead.set_sel_device_offset(static_cast<std::uint32_t>(file.size() - 64));
    EXPECT_FALSE(copy_selected_records());
    EXPECT_EQ(text_of(devi.name()), "B1");
}

struct bad_database {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
};

class DeviceFileValidation : public ::testing::TestWithParam<bad_database> {};

TEST_P(DeviceFileValidation, RejectsTheFileWithoutReadingOutsideIt)
{
    const temp_app_dir app;
    auto file = three_makers_db();
    GetParam().damage(file);
    app.write(device_file_relative, file);

    // Every kind of damage leaves nothing loaded.
    EXPECT_EQ(LoadDeviceFile(), 0u);
    EXPECT_EQ(device_file_length(), 0u);
}

// A damage done to the header; `size` is the file's length.
std::function<void(std::vector<std::uint8_t>&)> in_header(void (*change)(fhead_def&, std::uint32_t size))
{
    // Passing the file's length lets a damage aim at its end.
    return [change](std::vector<std::uint8_t>& f) {
        edit_header(f, [&](fhead_def& h) { change(h, static_cast<std::uint32_t>(f.size())); });
    };
}

// Each entry damages a valid three_makers_db file one way. That file holds 2 + 5 + 12 = 19
// devices, so a device count of 20 reaches past the table, and larger_than_its_buffer is one byte
// more than device_buff holds.
const bad_database bad_databases[] = {
    {"truncated_header", [](auto& f) { f.resize(200); }},
    {"truncated_device_table", [](auto& f) { f.resize(f.size() - 1); }},
    {"manuf_table_outside", in_header([](fhead_def& h, std::uint32_t) { h.set_manuf_table(0xFFFFFFF0); })},
    {"manuf_count_too_large", in_header([](fhead_def& h, std::uint32_t) { h.set_manuf_count(0xFFFFFFFF); })},
    {"device_count_too_large", in_header([](fhead_def& h, std::uint32_t) { h.set_device_count(20); })},
    {"selected_manuf_outside", in_header([](fhead_def& h, std::uint32_t size) { h.set_sel_manuf_offset(size); })},
    {"selected_device_straddles_end",
     in_header([](fhead_def& h, std::uint32_t size) { h.set_sel_device_offset(size - 127); })},
    {"manufacturer_devices_outside",
     [](auto& f) {
         manuf_def maker;
         // Beta's record claims 1000 devices.
         maker.assign(std::span(f).subspan(manuf_offset(1), 32));
         maker.set_device_count(1000);
         std::ranges::copy(maker.bytes(), f.begin() + manuf_offset(1));
     }},
    {"larger_than_its_buffer", [](auto& f) { f.resize(device_buff_size + 1); }},
};

INSTANTIATE_TEST_SUITE_P(Damaged, DeviceFileValidation, ::testing::ValuesIn(bad_databases),
                         [](const auto& test) { return std::string(test.param.what); });

TEST(LoadFile, ReadsWholeFilesAndRefusesWhatDoesNotFit)
{
    const temp_dir dir;
    const std::vector<std::uint8_t> eight(8, 0x42);
    write_file(dir.path() / "eight", eight);
    write_file(dir.path() / "empty", {});

    std::array<std::uint8_t, 8> exact{};
    // A buffer of exactly the file's size is filled; a smaller one is refused and left untouched.
    EXPECT_EQ(LoadFile(dir.path() / "eight", exact), 8u);
    EXPECT_TRUE(std::ranges::equal(exact, eight));

    std::array<std::uint8_t, 7> small{};
    EXPECT_EQ(LoadFile(dir.path() / "eight", small), 0u);
    EXPECT_TRUE(std::ranges::all_of(small, [](auto b) { return b == 0; })) << "buffer touched";

    // Empty, missing and directory paths all read as 0 bytes.
    EXPECT_EQ(LoadFile(dir.path() / "empty", exact), 0u);
    EXPECT_EQ(LoadFile(dir.path() / "missing", exact), 0u);
    EXPECT_EQ(LoadFile(dir.path(), exact), 0u);
    // A lone surrogate cannot become a path, so the load fails.
    EXPECT_EQ(LoadNetFile(u"\xD800", exact), 0u);
}

TEST(LoadFile, NetPathsAreUiStrings)
{
    const temp_dir dir;
    write_file(dir.path() / "données.htm", std::vector<std::uint8_t>(3, 1));
    std::array<std::uint8_t, 16> buffer{};
    // A UTF-16 name with non-ASCII characters reaches the same file.
    EXPECT_EQ(LoadNetFile((dir.path() / "données.htm").u16string(), buffer), 3u);
}

TEST(SaveFile, ReplacesTheWholeFileAndLeavesNoTemporaries)
{
    const temp_dir dir;
    const fs::path target = dir.path() / "out.bin";
    write_file(target, std::vector<std::uint8_t>(100, 0x55));

    const std::vector<std::uint8_t> data{1, 2, 3};
    // 0 means success; afterwards the folder holds only the target, so no temporary file is left
    // behind.
    ASSERT_EQ(SaveFile(target, data), 0u);
    EXPECT_EQ(read_file(target), data);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    // A missing folder or an empty path gives 1.
    EXPECT_EQ(SaveFile(dir.path() / "no-such-folder" / "out.bin", data), 1u);
    EXPECT_EQ(SaveFile({}, data), 1u);
}

class CompanionFiles : public ::testing::Test {
protected:
    // The record names app.bin and chip.cfg, which the loaders look for under Core and Config.
    void SetUp() override { devi = make_device("W25Q64 [SOP8]"); }
    temp_app_dir app;
};

TEST_F(CompanionFiles, LoadFromCoreAndConfigFoldersByRecordName)
{
    app.write("Core/app.bin", std::vector<std::uint8_t>(1000, 0xA5));
    // Main.core is read by its own name, not by a name from the record.
    app.write("Core/Main.core", std::vector<std::uint8_t>(131072, 0x5A));
    app.write("Config/chip.cfg", std::vector<std::uint8_t>(77, 0x33));

    EXPECT_EQ(LoadAppFile(), 1000u);
    EXPECT_EQ(app_buff[999], 0xA5);
    EXPECT_EQ(LoadMainCoreFile(), 131072u);
    EXPECT_EQ(LoadConfigFile(), 77u);
    // LoadConfigFile also records the length in CfgFileLen.
    EXPECT_EQ(CfgFileLen, 77u);
}

TEST_F(CompanionFiles, OversizeOrMissingFilesFail)
{
    app.write("Config/chip.cfg", std::vector<std::uint8_t>(config_buff_size + 1, 0x33));
    // A stale length set beforehand is reset to 0 by the failed load.
    CfgFileLen = 5;
    EXPECT_EQ(LoadConfigFile(), 0u);
    EXPECT_EQ(CfgFileLen, 0u);
    // No Core/app.bin was written, so this load fails too.
    EXPECT_EQ(LoadAppFile(), 0u);
}

TEST_F(CompanionFiles, NamesCannotLeaveTheirFolder)
{
    app.write("escaped.bin", std::vector<std::uint8_t>(10, 1));
    std::ranges::fill(devi.app_file(), 0);
    // A name that leads out of Core is refused by both the load and the save; the outside file
    // keeps its 10 bytes.
    std::ranges::copy(std::string_view("../escaped.bin"), devi.app_file().begin());
    EXPECT_EQ(LoadAppFile(), 0u);
    EXPECT_EQ(SaveAppFile(), 1u);
    EXPECT_EQ(read_file(app.path() / "escaped.bin").size(), 10u);
}

TEST_F(CompanionFiles, FirmwareSavesHaveFixedLengths)
{
    fs::create_directory(app.path() / "Core");
    // The saves write 65536 and 131072 bytes, as the checks below expect.
    ASSERT_EQ(SaveAppFile(), 0u);
    ASSERT_EQ(SaveMainCoreFile(), 0u);
    EXPECT_EQ(fs::file_size(app.path() / "Core/app.bin"), 65536u);
    EXPECT_EQ(fs::file_size(app.path() / "Core/Main.core"), 131072u);
}

}  // namespace
}  // namespace vnt
