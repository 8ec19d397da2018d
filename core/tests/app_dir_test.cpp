/*
 * Tests how the application directory is chosen and recorded. It covers the order of sources in
 * choose_app_dir and its per-user copy of a read-only installation. It also covers which paths
 * set_app_dir accepts, with their narrow and wide forms, and how companion_file_path keeps names
 * inside their folder. The fixture builds a fake installation in a temporary directory.
 */
#include "core/app_dir.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "database_fixture.h"

namespace vnt {
namespace {

using namespace vnt::testing;
namespace fs = std::filesystem;

// An installation tree <root>/bin + <root>/share/vnt561 and an XDG data home.
class AppDirChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The 16-byte size lets later checks tell the installed database from the 3-byte rewrite.
        write_file(installed() / device_file_relative, std::vector<std::uint8_t>(16, 7));
        sources.exe_dir = tmp.path() / "prefix" / "bin";
        sources.user_data_home = tmp.path() / "home" / ".local" / "share";
    }
    fs::path installed() const { return tmp.path() / "prefix" / "share" / "vnt561"; }

    temp_dir tmp;
    app_dir_sources sources;
};

TEST_F(AppDirChoice, CommandLineBeatsEnvironmentBeatsInstallation)
{
    // With neither an option nor the environment set, the installed share folder is chosen.
    EXPECT_EQ(choose_app_dir(sources).dir, installed());

    sources.env_dir = tmp.path() / "from-env";
    EXPECT_EQ(choose_app_dir(sources).dir, tmp.path() / "from-env");

    sources.option_dir = "relative/dir";
    // A relative option is resolved against the current working directory.
    EXPECT_EQ(choose_app_dir(sources).dir, fs::current_path() / "relative/dir");
}

TEST_F(AppDirChoice, ReadOnlyInstallationIsCopiedOnceForTheUser)
{
    // never_writable makes the installation look read-only, which forces a copy into
    // user_data_home/vnt561.
    sources.writable = never_writable;
    const fs::path user_copy = sources.user_data_home / "vnt561";

    const app_dir_choice first = choose_app_dir(sources);
    EXPECT_EQ(first.dir, user_copy);
    EXPECT_TRUE(first.warning.empty());
    EXPECT_EQ(read_file(user_copy / device_file_relative).size(), 16u);

    // Settings written to the copy are not overwritten by the next start.
    write_file(user_copy / device_file_relative, std::vector<std::uint8_t>(3, 1));
    EXPECT_EQ(choose_app_dir(sources).dir, user_copy);
    EXPECT_EQ(read_file(user_copy / device_file_relative).size(), 3u);
    // Exactly one entry, the copy itself, may remain in the data home.
    EXPECT_EQ(std::distance(fs::directory_iterator(sources.user_data_home), fs::directory_iterator()), 1)
        << "no partial copies left behind";
}

TEST_F(AppDirChoice, WithoutAPlaceForTheCopyTheInstallationIsUsedWithAWarning)
{
    sources.writable = never_writable;
    // A plain file at the data-home path blocks creating the copy folder.
    write_file(sources.user_data_home, {});  // a file where the folder should be
    const app_dir_choice blocked = choose_app_dir(sources);
    EXPECT_EQ(blocked.dir, installed());
    EXPECT_FALSE(blocked.warning.empty());

    // An empty data home also leaves no place for the copy and gives a warning.
    sources.user_data_home.clear();
    EXPECT_FALSE(choose_app_dir(sources).warning.empty());
}

TEST(AppDir, RecordsNarrowAndWideForms)
{
    ASSERT_TRUE(set_app_dir("/opt/données/数据/𝄞"));
    EXPECT_STREQ(work.app_dir.data(), "/opt/données/数据/𝄞");
    EXPECT_EQ(std::wstring(AppPath.data()), L"/opt/données/数据/𝄞");
    EXPECT_EQ(app_file_path(device_file_relative), fs::path("/opt/données/数据/𝄞/device/vanto32.dev"));
    // Resets the recorded directory so that later tests start without one.
    set_app_dir({});
}

TEST(AppDir, RefusesWhatDoesNotFitAndLeavesNothingBehind)
{
    const std::string cases[] = {
        "/" + std::string(575, 'a'),  // 576 bytes: no room for the terminator in `work`
        "/" + std::string(511, 'a'),  // 512 characters: none in `AppPath`
        "/bad\xFF"
        "utf8",
        "/overlong\xC0\xAF",
        "/surrogate\xED\xA0\x80",
        "/cut\xE6\x95",
        "",
    };
    for (const auto& dir : cases) {
        ASSERT_TRUE(set_app_dir("/ok"));
        // Each refused path also clears the "/ok" recorded just before, as the checks below show.
        EXPECT_FALSE(set_app_dir(dir)) << dir.size();
        EXPECT_EQ(work.app_dir[0], '\0');
        EXPECT_EQ(AppPath[0], L'\0');
        EXPECT_TRUE(app_file_path(main_core_relative).empty());
    }
    // A slash plus 510 characters, 511 in all, is accepted, one below the refused 512.
    EXPECT_TRUE(set_app_dir("/" + std::string(510, 'a')));
    set_app_dir({});
}

TEST(AppDir, CompanionNamesStayInTheirFolder)
{
    ASSERT_TRUE(set_app_dir("/app"));
    struct {
        std::string_view field;
        std::optional<fs::path> path;
    } const cases[] = {
        {std::string_view("W25.bin\0junk", 12), fs::path("/app/Core/W25.bin")},
        {"ABCDEFGHIJKLMNOPQRST", fs::path("/app/Core/ABCDEFGHIJKLMNOPQRST")},  // fills the field, unterminated
        {"", std::nullopt},
        {"../device/x", std::nullopt},
        {"..", std::nullopt},
        {"sub/x.bin", std::nullopt},
    };
    for (const auto& c : cases) {
        // Each name goes into a zeroed field, so shorter names end at a NUL and the longest fills
        // it without a terminator.
        std::array<std::uint8_t, device_def::file_name_width> field{};
        std::ranges::copy(c.field, field.begin());
        // Empty names, parent references and subfolder paths give nothing.
        EXPECT_EQ(companion_file_path(core_folder, field), c.path) << c.field;
    }
    set_app_dir({});
}

}  // namespace
}  // namespace vnt
