/*
 * Tests how the user's data copy in the XDG data home is brought up to a newer installation. A
 * fixture installs a version-1 tree with its stamp and lets choose_app_dir make the copy. The
 * tests then edit the copy as a user would, install version 2, and call choose_app_dir or
 * refresh_data_copy. They check that changed and foreign files stay and installed files are
 * replaced. The device database is rebuilt, and the user's header settings, chosen chip and saved
 * chip IDs follow by name. A damaged or unwritable refresh leaves the old stamp, so a later start
 * tries again.
 */
#include "core/data_refresh.h"

#include <gtest/gtest.h>

#include <map>

#include "child_process.h"
#include "core/app_dir.h"
#include "core/data_stamp.h"
#include "core/database.h"
#include "core/device_file_places.h"
#include "core/firmware_tag.h"
#include "core/globals.h"
#include "database_fixture.h"

namespace vnt {
namespace {

using namespace vnt::testing;
namespace fs = std::filesystem;

// Text as raw bytes, for file contents and stamps.
std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// A firmware image as we ship it: it carries the simulator's identification block.
std::vector<std::uint8_t> our_firmware(std::uint8_t version)
{
    // Filled with the version byte so that images of different versions differ; the tag then marks
    // the image as one of ours, which the refresh of a stamp-less copy relies on.
    std::vector<std::uint8_t> image(64, version);
    write_firmware_tag(image, {"Main.core", {1, version, 0}});
    return image;
}

device_def device_with_id(std::string_view name, std::uint32_t id)
{
    // make_device gives a NOR record; here only the name and the chip ID differ between records.
    device_def dev = make_device(name);
    dev.set_chip_id(id);
    return dev;
}

// The database of version 1 and of version 2: version 2 adds a maker in
// front and a chip, and lists Winbond's chips in another order.
std::vector<std::uint8_t> database_v1()
{
    // W25Q32JV has ID 0, so the ID the user saves for it in use_version_1 differs from the
    // installed one.
    return make_database({{"Winbond", {device_with_id("W25Q64JV", 0xEF4017), device_with_id("W25Q32JV", 0)}}});
}

std::vector<std::uint8_t> database_v2(bool with_w25q32 = true)
{
    std::vector<device_def> winbond{device_with_id("W25Q128JV", 0xEF4018), device_with_id("W25Q64JV", 0xEF4017)};
    if (with_w25q32) {
        // Inserted at position 1, W25Q32JV is Winbond's device 1 and lies at table index 2 of the
        // whole file, after A1 and W25Q128JV.
        winbond.insert(winbond.begin() + 1, device_with_id("W25Q32JV", 0));
    }
    // Selects Winbond's device 2 when W25Q32JV is present and device 1 when it is not; either way
    // that is W25Q64JV, the installed default.
    return make_database({{"Alpha", {device_with_id("A1", 0x1)}}, {"Winbond", winbond}}, 1, with_w25q32 ? 2 : 1);
}

// Where a named chip lies in a database, together with the ID stored in its record.
struct chip_found {
    device_place place;
    std::uint32_t id = 0;
};

std::optional<chip_found> find_chip(std::span<const std::uint8_t> file, std::string_view maker, std::string_view device)
{
    // The lookup goes by maker and device name, not by position, so it finds a chip wherever the
    // rebuild put it.
    const auto place = device_index(file).find({std::string(maker), std::string(device)}, {});
    if (!place) {
        return std::nullopt;
    }
    return chip_found{*place, chip_id_at(file, place->device_offset)};
}

// An installation <prefix>/share/vnt561 of a program in <prefix>/bin that
// cannot write it, and the user's copy in the XDG data home.
class DataRefresh : public ::testing::Test {
protected:
    // Runs a first start against version 1. Because the installation is never writable,
    // choose_app_dir must make the user's copy and work from it.
    void SetUp() override
    {
        sources.exe_dir = tmp.path() / "prefix" / "bin";
        sources.user_data_home = tmp.path() / "home";
        sources.writable = never_writable;
        install("1.0", database_v1(),
                {{"Config/w25q.cfg", bytes_of("[W25Q64JV] v1")},
                 {"Core/Main.core", our_firmware(1)},
                 {"sound/ok.wav", bytes_of("ok v1")},
                 {"VANTO561_en.html", bytes_of("manual v1")}});
        // The copy was just made, so the first test expects no refresh to be reported here.
        first_start = choose_app_dir(sources);
    }

    fs::path installed() const { return tmp.path() / "prefix" / "share" / "vnt561"; }
    fs::path copy() const { return sources.user_data_home / "vnt561"; }

    // Replaces the installation with these files and a stamp naming `version`.
    void install(std::string version, std::span<const std::uint8_t> database,
                 const std::map<std::string, std::vector<std::uint8_t>>& files)
    {
        // Clearing first makes the installation hold exactly these files, the way a new package
        // would.
        fs::remove_all(installed());
        write_file(installed() / device_file_relative, database);
        for (const auto& [path, content] : files) {
            write_file(installed() / path, content);
        }
        // The stamp lists every file written above, the database included; the stamp file is
        // written last and does not enter its own list.
        const std::string stamp = stamp_of_tree(installed(), std::move(version))->text();
        write_file(installed() / data_stamp_relative, bytes_of(stamp));
    }

    void install_v2(bool with_w25q32 = true)
    {
        install("2.0", database_v2(with_w25q32),
                {{"Config/w25q.cfg", bytes_of("[W25Q64JV] v2")},
                 {"Core/Main.core", our_firmware(2)},
                 {"sound/ok.wav", bytes_of("ok v2")},
                 {"VANTO561_en.html", bytes_of("manual v2")},
                 {"help/new_en.html", bytes_of("new page")}});
    }

    // What the user did with version 1: Chinese, another erase mode, the
    // W25Q32JV chosen and its ID saved, files of their own.
    void use_version_1()
    {
        // Edits the copy's database in place: language 1, erase mode 3, and Winbond's device 1
        // selected. In version 1 that is W25Q32JV at table index 1, whose ID is then set to
        // 0xEF4016.
        auto database = read_file(copy() / device_file_relative);
        edit_header(database, [](fhead_def& h) {
            h.set_language(1);
            h.set_erase_mode(3);
            h.set_sel_device_index(1);
            h.set_sel_device_offset(device_offset(1));
        });
        set_chip_id_at(database, device_offset(1), 0xEF4016);
        write_file(copy() / device_file_relative, database);
        // Files that no installation has, which a refresh must leave untouched.
        write_file(copy() / "vnt561.conf", bytes_of("maker_name = Ours\n"));
        write_file(copy() / "production-log" / "2024-05-01.csv", bytes_of("time,device\n"));
        write_file(copy() / "Config" / "mine.cfg", bytes_of("[MINE]"));
    }

    std::vector<std::uint8_t> copied_database() const { return read_file(copy() / device_file_relative); }
    std::string copied(std::string_view path) const
    {
        const auto content = read_file(copy() / path);
        return {content.begin(), content.end()};
    }

    temp_dir tmp;
    app_dir_sources sources;
    app_dir_choice first_start;
};

TEST_F(DataRefresh, AnUpgradeBringsTheNewChipsAndKeepsTheUsersChipIdAndLanguage)
{
    // The installation cannot be written, so the copy is the application directory.
    ASSERT_EQ(first_start.dir, copy());
    EXPECT_FALSE(first_start.refresh) << "a fresh copy is up to date";
    use_version_1();
    install_v2();

    const app_dir_choice start = choose_app_dir(sources);
    ASSERT_TRUE(start.refresh);
    // fault::none means the refresh ran to the end.
    EXPECT_EQ(start.refresh->failure, data_refresh::fault::none);
    const auto database = copied_database();
    ASSERT_EQ(device_file_problem(database), "");
    EXPECT_TRUE(find_chip(database, "Winbond", "W25Q128JV"));
    EXPECT_TRUE(find_chip(database, "Alpha", "A1"));
    // The user's ID for W25Q32JV survives the rebuild, while W25Q64JV keeps its installed ID.
    const auto saved = find_chip(database, "Winbond", "W25Q32JV");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id, 0xEF4016u);
    EXPECT_EQ(find_chip(database, "Winbond", "W25Q64JV")->id, 0xEF4017u);

    fhead_def head;
    head.assign(std::span(database).first(fhead_def::record_size));
    EXPECT_EQ(head.language(), 1);
    EXPECT_EQ(head.erase_mode(), 3);
    EXPECT_EQ(selected_place(database), saved->place);
    // In version 2 the saved chip is maker 1's device 1 at table index 2, so the selection
    // followed the name and not the old index 1.
    EXPECT_EQ(saved->place, (device_place{1, 1, manuf_offset(1), device_offset(2)}));

    // Installed files the user left alone, the firmware among them, are replaced by version 2; the
    // user's own files stay.
    EXPECT_EQ(copied("Config/w25q.cfg"), "[W25Q64JV] v2");
    EXPECT_EQ(copied("VANTO561_en.html"), "manual v2");
    EXPECT_EQ(copied("help/new_en.html"), "new page");
    EXPECT_EQ(read_file(copy() / "Core/Main.core"), our_firmware(2));
    EXPECT_EQ(copied("vnt561.conf"), "maker_name = Ours\n");
    EXPECT_EQ(copied("production-log/2024-05-01.csv"), "time,device\n");
    EXPECT_EQ(copied("Config/mine.cfg"), "[MINE]");
    // The copy now carries the installation's stamp, which is what the next start compares.
    EXPECT_EQ(data_stamp_line(copy()), data_stamp_line(installed()));

    const log_line line = refresh_log_line(*start.refresh);
    EXPECT_EQ(line.colour, log_colour::info);
    // The line is in Chinese because the user's language 1 was kept; the 5 replaced files are the
    // five non-database files of version 2.
    EXPECT_EQ(line.text,
              "数据文件夹已更新到版本 2.0：替换 5 个文件，保留 0 个已修改的文件；器件库已重建，保留芯片 "
              "W25Q32JV，沿用 1 个保存的芯片ID");
    EXPECT_FALSE(choose_app_dir(sources).refresh) << "the next start finds the copy up to date";
}

TEST_F(DataRefresh, AnUnchangedStampLeavesTheCopyAlone)
{
    use_version_1();
    // Only the stamps are compared: an installed file that changed without
    // a new stamp is not even looked at.
    write_file(installed() / "Config/w25q.cfg", bytes_of("changed"));
    const auto before = copied_database();

    // The stamps are the same, so there is no refresh: the copy keeps its version-1 config and its
    // unchanged database.
    EXPECT_FALSE(choose_app_dir(sources).refresh);
    EXPECT_EQ(copied("Config/w25q.cfg"), "[W25Q64JV] v1");
    EXPECT_EQ(copied_database(), before);
}

TEST_F(DataRefresh, AChipThatIsGoneGivesWayToTheInstalledDefault)
{
    use_version_1();
    // Version 2 without W25Q32JV, so the user's chip and its saved ID have nowhere to go.
    install_v2(false);

    auto refresh = refresh_data_copy(installed(), copy());
    ASSERT_TRUE(refresh);
    EXPECT_FALSE(refresh->chip_kept);
    EXPECT_EQ(refresh->ids_carried, 0u);
    const auto database = copied_database();
    // The selection becomes the installed default, Winbond's device 1, which without W25Q32JV is
    // W25Q64JV.
    EXPECT_EQ(selected_place(database), selected_place(database_v2(false)));
    // Switches the line to English to check the other wording.
    refresh->chinese = false;
    EXPECT_EQ(refresh_log_line(*refresh).text,
              "Data folder updated to version 2.0: 5 files replaced, 0 changed files kept; device database "
              "rebuilt, the chip chosen before is gone, W25Q64JV selected, 0 saved chip IDs carried over");
}

TEST_F(DataRefresh, FilesTheUserChangedAreKept)
{
    // This image has no firmware tag, unlike our_firmware.
    const std::vector<std::uint8_t> makers_firmware(64, 0x5A);
    write_file(copy() / "Core/Main.core", makers_firmware);
    write_file(copy() / "Config/w25q.cfg", bytes_of("[W25Q64JV] edited"));
    fs::remove(copy() / "sound/ok.wav");
    // A symbolic link in place of a regular file also counts as the user's change, and its target
    // does not even exist.
    fs::create_symlink(tmp.path() / "elsewhere.wav", copy() / "sound/ok.wav");
    install_v2();

    const auto refresh = refresh_data_copy(installed(), copy());
    ASSERT_TRUE(refresh);
    // Main.core, w25q.cfg and the link are the three kept files; each differs from what the copy's
    // stamp lists.
    EXPECT_EQ(refresh->files_kept, 3u);
    EXPECT_EQ(read_file(copy() / "Core/Main.core"), makers_firmware);
    EXPECT_EQ(copied("Config/w25q.cfg"), "[W25Q64JV] edited");
    EXPECT_TRUE(fs::is_symlink(copy() / "sound/ok.wav"));
    // A file the user left alone is replaced.
    EXPECT_EQ(copied("VANTO561_en.html"), "manual v2");
}

TEST_F(DataRefresh, ACopyMadeBeforeStampsKeepsOnlyFirmwareThatIsNotOurs)
{
    // Without the stamp of its installation the copy cannot tell its files
    // from the user's; the maker's firmware shows itself by lacking our block.
    fs::remove(copy() / data_stamp_relative);
    const std::vector<std::uint8_t> makers_firmware(64, 0x5A);
    write_file(copy() / "Core/Main.core", makers_firmware);
    // This image carries our tag, so without a stamp it is taken for an installed file and
    // replaced.
    write_file(copy() / "Core/SPI_NOR.app", our_firmware(1));
    // Without a stamp, files that are not firmware are replaced even when the user edited them.
    write_file(copy() / "Config/w25q.cfg", bytes_of("[W25Q64JV] v0"));
    install("2.0", database_v2(),
            {{"Config/w25q.cfg", bytes_of("[W25Q64JV] v2")},
             {"Core/Main.core", our_firmware(2)},
             {"Core/SPI_NOR.app", our_firmware(2)}});

    ASSERT_TRUE(refresh_data_copy(installed(), copy()));
    EXPECT_EQ(read_file(copy() / "Core/Main.core"), makers_firmware);
    EXPECT_EQ(read_file(copy() / "Core/SPI_NOR.app"), our_firmware(2));
    EXPECT_EQ(copied("Config/w25q.cfg"), "[W25Q64JV] v2");
}

TEST_F(DataRefresh, ADamagedInstallationLeavesTheStampForTheNextStart)
{
    use_version_1();
    install_v2();
    // The installed file no longer matches the installed stamp, which the refresh must detect.
    write_file(installed() / "sound/ok.wav", bytes_of("not what the stamp says"));
    const std::string old_stamp = data_stamp_line(copy());

    const auto refresh = refresh_data_copy(installed(), copy());
    ASSERT_TRUE(refresh);
    EXPECT_EQ(refresh->failure, data_refresh::fault::damaged);
    EXPECT_EQ(refresh_log_line(*refresh).colour, log_colour::warning);
    // Neither the copy's stamp nor its database changed, so the next start sees the version gap
    // again.
    EXPECT_EQ(data_stamp_line(copy()), old_stamp);
    EXPECT_FALSE(find_chip(copied_database(), "Winbond", "W25Q128JV"));

    // Reinstalling a good version 2 lets the retried refresh succeed and still carry over the
    // saved ID.
    install_v2();
    ASSERT_TRUE(refresh_data_copy(installed(), copy()));
    EXPECT_TRUE(find_chip(copied_database(), "Winbond", "W25Q128JV"));
    EXPECT_EQ(find_chip(copied_database(), "Winbond", "W25Q32JV")->id, 0xEF4016u);
}

TEST_F(DataRefresh, AFileThatCannotBeWrittenIsNamedWithTheSystemsReason)
{
    // A regular file named help blocks the folder that help/new_en.html needs.
    write_file(copy() / "help", bytes_of("a file where the new folder goes"));
    install_v2();

    const auto refresh = refresh_data_copy(installed(), copy());
    ASSERT_TRUE(refresh);
    EXPECT_EQ(refresh->failure, data_refresh::fault::unwritable);
    // The reason is the system's text for the failed write, given with the full path of the file.
    EXPECT_EQ(refresh_log_line(*refresh).text, "The data folder could not be updated to version 2.0 (cannot write " +
                                                   (copy() / "help/new_en.html").string() +
                                                   ": Not a directory): the next start tries again");
    // The stamp is not advanced, so the next start tries again.
    EXPECT_NE(data_stamp_line(copy()), data_stamp_line(installed()));
}

// A process that loaded the database of version 1 saves after the refresh:
// its settings, chip and saved ID land on the records of the same names.
TEST_F(DataRefresh, AProcessThatPredatesTheRefreshSavesByName)
{
    // This process loads version 1 into its globals before the refresh replaces the file
    // underneath it.
    ASSERT_TRUE(set_app_dir(copy()));
    ASSERT_NE(LoadDeviceFile(), 0u);
    install_v2();
    ASSERT_TRUE(refresh_data_copy(installed(), copy()));

    // These changes are made on the version-1 image in memory: language 1, and the selection and
    // ID of table index 1, which was W25Q32JV.
    fhead.set_language(1);
    fhead.set_sel_device_index(1);
    fhead.set_sel_device_offset(device_offset(1));
    set_chip_id_at(device_buff, device_offset(1), 0xEF4016);
    // SaveDeviceFile must merge into the version-2 file on disk by name instead of writing the old
    // image back.
    ASSERT_EQ(SaveDeviceFile(), 0u);
    // Clears the application directory so that later tests do not see it.
    set_app_dir({});

    const auto database = copied_database();
    ASSERT_EQ(device_file_problem(database), "");
    // The file has version 2's size, so the old layout was not written back; byte 68 is the
    // language, as in database_test.
    EXPECT_EQ(database.size(), database_v2().size());
    EXPECT_EQ(database[68], 1);
    const auto saved = find_chip(database, "Winbond", "W25Q32JV");
    EXPECT_EQ(saved->id, 0xEF4016u);
    EXPECT_EQ(selected_place(database), saved->place);
    // The record at the old offset is another chip now and keeps its ID.
    EXPECT_EQ(find_chip(database, "Winbond", "W25Q128JV")->id, 0xEF4018u);
}

TEST_F(DataRefresh, SavesOfARunningProcessDuringTheRefreshAreNotLost)
{
    constexpr int saves = 30;
    ASSERT_TRUE(set_app_dir(copy()));
    ASSERT_NE(LoadDeviceFile(), 0u);
    install_v2();
    // A second process saves 30 times while this one refreshes, and each save sets check_pins to
    // its round number. fork is used directly here because in_child would wait at once and the two
    // could not run together.
    const pid_t saver = ::fork();
    if (saver == 0) {
        for (int i = 1; i <= saves; ++i) {
            fhead.set_check_pins(static_cast<std::uint8_t>(i));
            // A failed save ends the child with 1, which the parent's status check catches.
            if (SaveDeviceFile() != 0) {
                ::_exit(1);
            }
        }
        ::_exit(0);
    }
    const auto refresh = refresh_data_copy(installed(), copy());
    int status = 0;
    ::waitpid(saver, &status, 0);
    // Clears the application directory before the assertions, which return early when they fail.
    set_app_dir({});
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(refresh);
    EXPECT_EQ(refresh->failure, data_refresh::fault::none);

    const auto database = copied_database();
    EXPECT_TRUE(find_chip(database, "Winbond", "W25Q128JV"));
    // The refresh went through and the last save, check_pins 30, is in the file at byte 78.
    EXPECT_EQ(database[78], saves);
}

}  // namespace
}  // namespace vnt
